; The test's stand-in for ghost.img: a 1.44 MB floppy image whose boot
; sector reports how it was started. Running proves only that some loader
; jumped to it; what it reports proves that MEMDISK presents it as floppy
; A: with 80 cylinders, 2 heads and 18 sectors, and hands over every byte
; of it. Each line goes to QEMU's debug console (port E9h, -debugcon) and
; run_bootchain.py checks it:
;
;   PELLUCOR-TEST-FLOPPY-BOOTED
;   drive DL=00                           the drive number it was started with
;   geometry CF=0 CX=4F12 DH=01           INT 13h AH=08h on that drive
;   memdisk EAX=4D21 ECX=4D45 EDX=4944 EBX=4B53
;                                         high words after MEMDISK's
;                                         installation check on that drive
;   last-sector CF=0 TEXT=...             INT 13h AH=02h of cylinder 79,
;                                         head 1, sector 18, as text
;   checksum CF=0 SUMS=xxxxxxxx:xxxxxxxx  all 2,880 sectors read through
;                                         INT 13h AH=02h, track by track
;
; This file assembles the first two sectors; make_test_floppy.py fills the
; other 2,878 (incompressible, compressible and zero 64 KiB units, so that a
; compressed NTFS file of it holds each kind of compression unit) and the
; last sector's text. Only a drive with that geometry maps cylinder 79, head
; 1, sector 18 to the last sector; the boot sector never holds its text, so a
; read that lands on it cannot pass. The checksum is the sum of the image's
; little-endian 32-bit words and the sum of those running sums, both modulo
; 2^32: a misread sector, or sectors read in another order, changes it. Its
; code is the second sector, read through INT 13h like the rest and run only
; when it ends in CODE_MAGIC (a loader that starts the boot sector from
; another drive reads something else there). The run then ends through the
; isa-debug-exit device (port F4h), so a case takes seconds.
        bits 16
        cpu 386
        org 0x7C00

DEBUGCON_PORT   equ 0xE9
DEBUG_EXIT_PORT equ 0xF4
SECTOR_BUFFER   equ 0x0600
TEXT_SHOWN      equ 32

start:
        cli
        xor ax, ax
        mov ds, ax
        mov es, ax
        mov ss, ax
        mov sp, 0x7C00
        sti
        cld
        mov [boot_drive], dl

        mov si, marker
        call print

        mov si, drive_label
        call print
        mov al, [boot_drive]
        call print_hex8
        call newline

        ; INT 13h AH=08h: CH = last cylinder (low 8 bits), CL = last sector
        ; and the cylinder's top 2 bits, DH = last head.
        mov si, geometry_label
        call print
        mov ah, 0x08
        mov dl, [boot_drive]
        xor di, di
        int 0x13
        push dx
        push cx
        call print_carry
        mov si, cx_label
        call print
        pop ax
        call print_hex16
        mov si, dh_label
        call print
        pop ax
        mov al, ah
        call print_hex8
        call newline
        xor ax, ax
        mov es, ax

        ; MEMDISK's installation check: AH=08h with "ME", "MD", "IS", "K?"
        ; in the high words; a MEMDISK drive answers "!M", "EM", "DI", "SK"
        ; there (SYSLINUX's memdisk.txt).
        mov si, memdisk_label
        call print
        mov eax, 0x454D0800
        mov ecx, 0x444D0000
        mov edx, 0x53490000
        mov dl, [boot_drive]
        mov ebx, 0x3F4B0000
        int 0x13
        push ebx
        push edx
        push ecx
        shr eax, 16
        call print_hex16
        mov si, ecx_label
        call print
        pop eax
        shr eax, 16
        call print_hex16
        mov si, edx_label
        call print
        pop eax
        shr eax, 16
        call print_hex16
        mov si, ebx_label
        call print
        pop eax
        shr eax, 16
        call print_hex16
        call newline
        xor ax, ax
        mov es, ax

        ; The last sector of 80 x 2 x 18.
        mov si, last_sector_label
        call print
        mov di, SECTOR_BUFFER
        mov cx, 256
        xor ax, ax
        rep stosw
        mov ax, 0x0201
        mov cx, (79 << 8) | 18
        mov dh, 1
        mov dl, [boot_drive]
        mov bx, SECTOR_BUFFER
        int 0x13
        call print_carry
        mov si, text_label
        call print
        mov si, SECTOR_BUFFER
        mov cx, TEXT_SHOWN
.text:
        lodsb
        cmp al, ' '
        jb .unprintable
        cmp al, '~'
        jbe .printable
.unprintable:
        mov al, '.'
.printable:
        call print_char
        loop .text
        call newline

        mov si, checksum_label
        call print
        mov ax, 0x0201
        mov cx, 2
        mov dh, 0
        mov dl, [boot_drive]
        mov bx, checksum_sector
        int 0x13
        jc .no_checksum_code
        cmp dword [code_magic], CODE_MAGIC
        jne .no_checksum_code
        call checksum_sector
        jmp .report_done
.no_checksum_code:
        mov si, no_code_label
        call print
.report_done:
        call newline

        ; QEMU exits with status (value << 1) | 1; 1 gives status 3.
        mov al, 1
        out DEBUG_EXIT_PORT, al
.halt:
        hlt
        jmp .halt

; Prints " CF=0" or " CF=1" after a BIOS call; keeps every register but AX.
print_carry:
        mov al, '0'
        adc al, 0
        mov si, cf_label
        call print
        jmp print_char

; Prints the NUL-terminated text at SI.
print:
        push ax
.next:
        lodsb
        test al, al
        jz .done
        call print_char
        jmp .next
.done:
        pop ax
        ret

print_hex16:
        push ax
        mov al, ah
        call print_hex8
        pop ax
print_hex8:
        push ax
        shr al, 4
        call print_digit
        pop ax
print_digit:
        and al, 0x0F
        add al, '0'
        cmp al, '9'
        jbe print_char
        add al, 'A' - '9' - 1
print_char:
        push dx
        mov dx, DEBUGCON_PORT
        out dx, al
        pop dx
        ret

newline:
        mov al, 10
        jmp print_char

marker:            db "PELLUCOR-TEST-FLOPPY-BOOTED", 10, 0
drive_label:       db "drive DL=", 0
geometry_label:    db "geometry", 0
cx_label:          db " CX=", 0
dh_label:          db " DH=", 0
memdisk_label:     db "memdisk EAX=", 0
ecx_label:         db " ECX=", 0
edx_label:         db " EDX=", 0
ebx_label:         db " EBX=", 0
last_sector_label: db "last-sector", 0
cf_label:          db " CF=", 0
text_label:        db " TEXT=", 0
checksum_label:    db "checksum", 0
no_code_label:     db " NO-CODE", 0
boot_drive:        db 0

        times 510-($-$$) db 0
        dw 0xAA55

; The second sector, loaded at 0000:7E00 by the boot sector.
CODE_MAGIC      equ 0x4B534D43      ; "CMSK"
BUFFER_SEGMENT  equ 0x1000
TRACK_BYTES     equ 18 * 512

checksum_sector:
        xor ebp, ebp                ; sum of the words
        xor edi, edi                ; sum of the running sums
        mov ax, BUFFER_SEGMENT
        mov es, ax
        xor cx, cx                  ; CH: cylinder 0
.cylinder:
        mov dh, 0
.head:
        mov ax, 0x0200 | 18
        mov cl, 1
        mov dl, [boot_drive]
        xor bx, bx
        int 0x13
        jc .done
        xor si, si
.word:
        es lodsd
        add ebp, eax
        add edi, ebp
        cmp si, TRACK_BYTES
        jb .word
        inc dh
        cmp dh, 2
        jb .head
        inc ch
        cmp ch, 80
        jb .cylinder                ; falls through with CF=0
.done:
        call print_carry
        mov si, sums_label
        call print
        mov eax, ebp
        call print_hex32
        mov al, ':'
        call print_char
        mov eax, edi
        call print_hex32
        xor ax, ax
        mov es, ax
        ret

; Prints EAX in hex; print_hex16 keeps the high word of EAX.
print_hex32:
        ror eax, 16
        call print_hex16
        ror eax, 16
        jmp print_hex16

sums_label:        db " SUMS=", 0

        times 1020-($-$$) db 0
code_magic:        dd CODE_MAGIC
