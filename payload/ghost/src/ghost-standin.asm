; Stand-in for ghost.exe, the DOS imaging tool, in a build made without it.
;
; The boot-time scripts run ghost.exe by name; in a stand-in build this
; program says what it is and ends with exit code 1, so nobody can mistake
; a stand-in run for an image that was made or restored.

        cpu     8086
        org     0

HEADER_PARAGRAPHS equ 2
STACK_BYTES       equ 256

; MZ header
        db      "MZ"
        dw      file_size % 512         ; bytes in the last page
        dw      (file_size + 511) / 512 ; pages
        dw      0                       ; relocations
        dw      HEADER_PARAGRAPHS
        dw      STACK_BYTES / 16        ; extra paragraphs needed: the stack
        dw      STACK_BYTES / 16        ; and no more
        dw      0                       ; SS, relative to the load segment
        dw      image_size + STACK_BYTES ; SP
        dw      0                       ; checksum
        dw      0                       ; IP
        dw      0                       ; CS, relative to the load segment
        dw      1Ch                     ; relocation table offset
        dw      0                       ; overlay number
        times   HEADER_PARAGRAPHS * 16 - ($ - $$) db 0

image:
        push    cs
        pop     ds
        mov     dx, notice - image
        mov     ah, 09h                 ; print the $-terminated notice
        int     21h
        mov     ax, 4C01h               ; exit code 1: nothing was imaged
        int     21h

notice:
        db      "Pellucor: this ghost.exe is a stand-in, not the imaging tool", 13, 10
        db      "(built without Ghost for DOS). Nothing was backed up or restored.", 13, 10, "$"

image_size equ $ - image
file_size  equ $ - $$
