ends break ends:33 break ends:77 break ends:87 break ends:92 break ends:98 break ends:99 run run run run run run run
