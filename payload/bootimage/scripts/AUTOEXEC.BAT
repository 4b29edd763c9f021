@echo off
cls
smartdrv>nul
set DIRCMD=/O:N
xmsdsk 4096 z: /y>nul
copy command.com z:\>nul
path=a:\;z:\
set comspec=z:\command.com
set hdpmi=16384
hdpmi32>nul
ndos -lfn -mountall -cp:936>nul
copy attrib.com z:\>nul
copy restart.com z:\>nul
copy xmsman.exe z:\>nul
z:
call runghost.bat
