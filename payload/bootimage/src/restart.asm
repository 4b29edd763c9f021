; RESTART.COM: warm restart of the PC.
;
; The boot-time scripts end every path here. The reset flag 1234h in the
; BIOS data area tells the BIOS that this is a warm start, so it skips the
; memory test; the jump to the processor's reset entry then restarts the
; machine as if Ctrl+Alt+Del had been pressed.

        cpu     8086
        org     100h

        mov     ax, 0040h               ; BIOS data area
        mov     ds, ax
        mov     word [0072h], 1234h     ; reset flag: warm start
        jmp     0FFFFh:0000h            ; processor reset entry
