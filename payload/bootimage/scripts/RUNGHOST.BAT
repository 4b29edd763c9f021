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
for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\Avldr.bin if exist %%c:\ghost.img set drv=%%c
for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\ghost\ghost.exe set drv=%%c
attrib %drv%:\*.* -r -s -h >nul
copy %drv%:\ghost\*.* z:\ >nul
set bak=%drv%:\ghost\boot.bak
if not exist %drv%:\ghost\ghost.exe goto lost
if exist %drv%:\ghost\ghost.bat if not exist %bak% if exist %drv%:\ghost\restore.bat goto lost
if exist %drv%:\ghost\boot.chk if not exist %bak% if exist %drv%:\ghost\restore.bat goto lost
if exist %bak% if not exist %drv%:\ghost\ghost.bat goto lost
if exist %drv%:\ghost\boot.chk if not exist %drv%:\ghost\ghost.bat goto lost
if exist %drv%:\ghost\boot.err if not exist %drv%:\ghost\restore.bat goto lost
if exist %drv%:\ghost\restore.bat goto res >nul
Move %drv%:\ghost\boot.chk %drv%:\boot.ini >nul
if exist %bak% Move %bak% %drv%:\boot.ini >nul
del %drv%:\bootprev.ini >nul
xmsman -c >nul
call clean.bat >nul
attrib %drv%:\*.* +r +s +h>nul
call ghost.bat >nul
call record.bat >nul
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
del %drv%:\bootprev.ini >nul
del %drv%:\ghost\boot.err >nul
del %drv%:\ghost\restore.err >nul
attrib %drv%:\*.* +r +s +h>nul
xmsman -c >nul
call ghost.bat >nul
call record.bat >nul
restart.com
:lost
echo        找不到暂存的文件，本次操作无法执行。
echo        启动菜单已恢复原样，即将重新启动进入 Windows。
if exist %drv%:\ghost\boot.chk Move %drv%:\ghost\boot.chk %drv%:\boot.ini >nul
if exist %drv%:\bootprev.ini Move %drv%:\bootprev.ini %drv%:\boot.ini >nul
if exist %drv%:\ghost\restore.chk copy %drv%:\ghost\restore.chk %drv%:\ghost\restore.bat >nul
if not exist %drv%:\ghost\restore.chk del %drv%:\ghost\restore.bat >nul
del %drv%:\ghost\ghost.bat >nul
del %bak% >nul
del %drv%:\ghost\boot.err >nul
del %drv%:\ghost\restore.err >nul
attrib %drv%:\*.* +r +s +h>nul
restart.com
