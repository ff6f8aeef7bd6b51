; The demo board's DOS DELREN stand-in: appends "DELREN" and its command tail to
; C:\GT\DELREN.LOG (CR LF), prints the same line to standard output, ends with errorlevel 0.
; An MZ executable (288 bytes: one page of 288) whose image sits at offset 100h of its
; PSP's segment, as a .COM program has it.
section header start=0
  db 'MZ'
  dw 288, 1, 0, 2, 10h, 0FFFFh, 0FFF0h, 0FFFEh, 0, 100h, 0FFF0h, 1Eh, 0
  times 32-($-$$) db 0
section code follows=header vstart=100h
  mov dx, logname
  mov ax, 3D01h          ; open for writing
  int 21h
  jnc opened
  mov dx, logname
  xor cx, cx
  mov ah, 3Ch            ; create
  int 21h
  jc done
opened:
  mov bx, ax
  push bx
  mov ax, 4202h          ; to its end
  xor cx, cx
  xor dx, dx
  int 21h
  pop bx
  call line
  mov ah, 3Eh
  int 21h
  mov bx, 1              ; standard output
  call line
done:
  mov ax, 4C00h
  int 21h
line:                    ; "DELREN", the tail, CR LF to handle BX
  mov dx, label
  mov cx, 6
  mov ah, 40h
  int 21h
  xor ch, ch
  mov cl, [80h]
  mov dx, 81h
  mov ah, 40h
  int 21h
  mov dx, crlf
  mov cx, 2
  mov ah, 40h
  int 21h
  ret
label db 'DELREN'
crlf db 13, 10
logname db 'C:\GT\DELREN.LOG', 0
  times 256-($-$$) db 0
