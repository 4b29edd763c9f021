Move %bak% %drv%:\boot.ini >nul
del %drv%:\Avldr.bin >nul
del %drv%:\Avlgo.sys >nul
del %drv%:\ghost.img >nul
attrib +r +s +h %drv%:\*.* >nul
deltree /y %drv%:\ghost >nul
