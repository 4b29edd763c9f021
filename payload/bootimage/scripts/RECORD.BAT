hdpmi32>nul
ndos -lfn -mountall -cp:936>nul
set pgdrv=
for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\Avldr.bin if exist %%c:\ghost.img set pgdrv=%%c
for %%c in (c d e f g h i j k l m n o p q r s t u v w) do if exist %%c:\ghost\ghost.exe set pgdrv=%%c
if not "%pgdrv%"=="" set drv=%pgdrv%
set pgdrv=
if "%pgerr%"=="" set pgerr=0
if not "%pgop%"=="backup" goto write
if not "%pgerr%"=="1" goto write
if not exist z:\boot.err goto write
attrib -r -s -h %drv%:\boot.ini >nul
copy z:\boot.err %drv%:\boot.ini >nul
if exist z:\restore.err copy z:\restore.err %drv%:\ghost\restore.bat >nul
if not exist z:\restore.err del %drv%:\ghost\restore.bat >nul
attrib +r +s +h %drv%:\boot.ini >nul
:write
attrib -r -s -h %drv%:\pellucor.ini >nul
echo [result]>%drv%:\pellucor.ini
echo id=%pgid%>>%drv%:\pellucor.ini
echo operation=%pgop%>>%drv%:\pellucor.ini
echo failed=%pgerr%>>%drv%:\pellucor.ini
