; The test's stand-in for ghost.img: a 1.44 MB floppy image whose boot
; sector proves that MEMDISK booted it. It writes a marker line to QEMU's
; debug console (port E9h, -debugcon) and ends the run through the
; isa-debug-exit device (port F4h), so a passing case takes seconds.
        bits 16
        org 0x7C00

DEBUGCON_PORT   equ 0xE9
DEBUG_EXIT_PORT equ 0xF4

start:
        cli
        xor ax, ax
        mov ds, ax
        cld
        mov si, marker
        mov dx, DEBUGCON_PORT
.next:
        lodsb
        test al, al
        jz .done
        out dx, al
        jmp .next
.done:
        ; QEMU exits with status (value << 1) | 1; 1 gives status 3.
        mov al, 1
        out DEBUG_EXIT_PORT, al
.halt:
        hlt
        jmp .halt

marker: db "PELLUCOR-TEST-FLOPPY-BOOTED", 13, 10, 0

        times 510-($-$$) db 0
        dw 0xAA55
        times 1474560-($-$$) db 0
