; Stand-in for the NT boot loader's start of a boot-sector file, as the
; first sector of the test disk: it loads the 16 sectors that follow it
; (Avldr.bin) to 0000:7C00 and jumps there with DL = 80h, the first hard
; disk. The partition table at 1BEh is left for the disk builder to fill.
        bits 16
        org 0x0600

BOOT_ADDR       equ 0x7C00
LOADER_SECTORS  equ 16

start:
        cli
        xor ax, ax
        mov ds, ax
        mov es, ax
        mov ss, ax
        mov sp, BOOT_ADDR
        sti
        cld
        ; Move out of the way: the loader is read over 0000:7C00.
        mov si, BOOT_ADDR
        mov di, 0x0600
        mov cx, 256
        rep movsw
        jmp 0:relocated

relocated:
        mov si, packet
        mov ah, 0x42
        mov dl, 0x80
        int 0x13
        jc read_failed
        mov dl, 0x80
        jmp 0:BOOT_ADDR

read_failed:
        mov si, read_error
.print:
        lodsb
        test al, al
        jz .halt
        mov ah, 0x0E
        mov bx, 7
        int 0x10
        jmp .print
.halt:
        hlt
        jmp .halt

read_error: db "Stand-in MBR: cannot read the loader", 0

        align 4
packet:                         ; INT 13h extended read, LBA 1..16
        db 0x10, 0
        dw LOADER_SECTORS
        dw BOOT_ADDR, 0
        dq 1

        times 0x1BE-($-$$) db 0
        times 64 db 0           ; partition table, written by the test
        dw 0xAA55
