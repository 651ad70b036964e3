oneline run into into into into into into into into into into into into into into into into into into into into into into into print g print d
