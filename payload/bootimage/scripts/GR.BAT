A:
call mouse.bat
cls
call w.bat box (+white on red) @GR.BAT:menu #1,15
cls
if errorlevel 100 goto reboot
if "%?%"=="2" goto reboot
if "%?%"=="1" call Restore.bat
if "%?%"=="1" call record.bat
:reboot
Restart.com
:menu " Pellucor v2.0 " [x]


       注意: 一旦执行"还原"系统, C盘数据将全部被覆盖!
   
       提示: 按"R"键开始还原系统,按"Esc"键重启计算机.

             [ 还原(&R) ]           [ 重启(&C) ] 

                   #? 秒后自动进行还原系统 

=============================================================
 ☆技术支持：www.corvanta.com☆
=============================================================
::
