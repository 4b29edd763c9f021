ctmouse >nul
cls
