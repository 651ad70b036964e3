long run into into into into into next into into into into into into into break long:3000 run next next clear long:3000 out print g print k
