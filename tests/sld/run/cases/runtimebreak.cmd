arith break div16:28 run into into out out into into into clear div16:28 into
