incl break incl:7 break incl:8 run run run into next print x next print y next next next into next print x out next
