inner break inner:13 run run print calls print t next print calls print g run print calls clear inner:13 next next print calls next next print a print b print inner:f:calls
