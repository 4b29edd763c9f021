@echo off
cls
tw /np /nm /nw >nul
echo.
echo                      欢迎使用 Pellucor v2.0
echo.
echo        =============================================================
echo.
echo                            正在启动，请稍候...
echo.
echo        =============================================================
echo         ☆技术支持：www.corvanta.com☆
echo        =============================================================
echo.
for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\ghost\ghost.exe set drv=%%c
attrib %drv%:\*.* -r -s -h >nul
copy %drv%:\ghost\*.* z:\ >nul
set bak=%drv%:\ghost\boot.bak
if exist %drv%:\ghost\restore.bat goto res >nul
Move %drv%:\ghost\boot.chk %drv%:\boot.ini >nul
if exist %bak% Move %bak% %drv%:\boot.ini >nul
xmsman -c >nul
call clean.bat >nul
attrib %drv%:\*.* +r +s +h>nul
call ghost.bat >nul
restart.com
:res
if exist %bak% goto check
xmsman -c >nul
attrib %drv%:\*.* +r +s +h>nul
call gr.bat >nul
:check
Move %bak% %drv%:\boot.ini >nul
del %drv%:\ghost\ghost.bat >nul
del %drv%:\ghost\boot.chk >nul
attrib %drv%:\*.* +r +s +h>nul
xmsman -c >nul
call ghost.bat >nul
restart.com
