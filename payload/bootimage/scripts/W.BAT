WBAT $W %1 %2 %3 %4 %5 %6 %7 %8 %9
set WBAT=R
set ?=1
