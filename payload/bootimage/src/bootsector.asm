; Boot sector of ghost.img: 1.44 MB floppy, FAT12, as MEMDISK presents it
; (80 cylinders, 2 heads, 18 sectors per track).
;
; With the DOS components, DOS_BOOTSECT names the MS-DOS 7.1 boot sector
; file: its jump and its loader code (which reads the fields below and loads
; IO.SYS) are taken as they are, around our fields. Without them this
; sector is a stand-in that says so and restarts the machine, since there is
; no DOS to start.
;
; VOLUME_SERIAL is fixed by the build so that the image is reproducible.

        cpu     8086
        org     7C00h

%ifndef VOLUME_SERIAL
  %define VOLUME_SERIAL 0
%endif

%ifdef DOS_BOOTSECT
        incbin  DOS_BOOTSECT, 0, 3      ; its jump to its own code at 3Eh
%else
        jmp     short standin
        nop
%endif

; BIOS parameter block
        db      "MSWIN4.1"              ; OEM name
        dw      512                     ; bytes per sector
        db      1                       ; sectors per cluster
        dw      1                       ; reserved sectors
        db      2                       ; FATs
        dw      224                     ; root directory entries
        dw      2880                    ; total sectors
        db      0F0h                    ; media byte
        dw      9                       ; sectors per FAT
        dw      18                      ; sectors per track
        dw      2                       ; heads
        dd      0                       ; hidden sectors
        dd      0                       ; total sectors (32-bit), unused
        db      0                       ; BIOS drive number: A:
        db      0                       ; reserved
        db      29h                     ; extended boot signature
        dd      VOLUME_SERIAL           ; volume serial number
        db      "MSDOS710   "           ; volume label
        db      "FAT12   "              ; file system type

%if ($ - $$) != 62
  %error "the BIOS parameter block must end at offset 62"
%endif

%ifdef DOS_BOOTSECT
        incbin  DOS_BOOTSECT, 62, 450   ; loader code and boot signature
%else

standin:
        cli
        xor     ax, ax
        mov     ds, ax
        mov     ss, ax
        mov     sp, 7C00h
        sti
        cld
        mov     si, notice
.next:
        lodsb
        test    al, al
        jz      .wait
        mov     ah, 0Eh                 ; teletype output
        mov     bx, 0007h
        int     10h
        jmp     .next
.wait:
        xor     ah, ah                  ; wait for a key
        int     16h
        mov     ax, 0040h               ; warm restart, as RESTART.COM does
        mov     ds, ax
        mov     word [0072h], 1234h
        jmp     0FFFFh:0000h

notice:
        db      13, 10
        db      "Pellucor: this boot image has no DOS system", 13, 10
        db      "(built without the DOS components).", 13, 10
        db      "Press a key to restart.", 13, 10, 0

        times   510 - ($ - $$) db 0
        dw      0AA55h
%endif

%if ($ - $$) != 512
  %error "a boot sector is 512 bytes"
%endif
