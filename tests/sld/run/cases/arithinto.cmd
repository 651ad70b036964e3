arith run into into into into into into into into print q print y
