# SPDX-License-Identifier: MIT
# Checks of the linked DOS viewer area that no emulator can make:
# - every instruction exists on a 386 (the emulated CPU runs newer ones
#   silently, real DOS machines and emulators of old PCs do not);
# - the viewer's objects leave no symbol undefined but document_block, which
#   the image builder's layout gives its place;
# - the area stays within its budget: every byte is room for the document.
cmake_minimum_required(VERSION 3.25)
set(largest_viewer_area 3584)

execute_process(COMMAND objdump -d -m i386 -M data16,addr16 --no-show-raw-insn ${VIEWER_ELF}
                OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
# Integer instructions of the 8086 to the 386, as objdump names them.
set(i386_mnemonics
  aaa aad aam aas adc add and arpl bound bsf bsr bt btc btr bts call calll callw cbtw cltd cwtl cwtd clc cld cli
  clts cmc cmp cmpb cmpw cmpl cmps cmpsb cmpsw cmpsl cwd cdq daa das dec decb decw decl div divb divw divl enter
  enterw hlt idiv idivb idivw idivl imul imulb imulw imull in inb inw inl inc incb incw incl ins insb insw insl
  int int3 into iret iretw iretl ja jae jb jbe jc jcxz jecxz je jg jge jl jle jmp jmpw jmpl jna jnae jnb jnbe jnc
  jne jng jnge jnl jnle jno jnp jns jnz jo jp jpe jpo js jz lahf lar lds lea leave leavew leavel les lfs lgs lods
  lodsb lodsw lodsl loop loope loopne loopnz loopz lsl lss mov movb movw movl movs movsb movsw movsl movsbw
  movsbl movswl movzbw movzbl movzwl movsx movzx mul mulb mulw mull neg negb negw negl nop not notb notw notl or
  orb orw orl out outb outw outl outs pop popa popaw popal popf popfw popfl popw popl push pusha pushaw pushal
  pushf pushfw pushfl pushw pushl rcl rclb rclw rcll rcr rcrb rcrw rcrl ret retw retl rol rolb rolw roll ror
  rorb rorw rorl sahf sal salb salw sall sar sarb sarw sarl sbb sbbb sbbw sbbl scas scasb scasw scasl seta
  setae setb setbe setc sete setg setge setl setle setna setnae setnb setnbe setnc setne setng setnge setnl
  setnle setno setnp setns setnz seto setp setpe setpo sets setz shl shlb shlw shll shld shr shrb shrw shrl
  shrd stc std sti stos stosb stosw stosl sub subb subw subl test testb testw testl xchg xlat xor xorb xorw xorl
  lret lretw lretl ljmp lcall cbw data16 addr16 rep repz repnz repe repne lock)
string(REGEX MATCHALL "\n +[0-9a-f]+:\t[^\n]*" lines "${listing}")
set(foreign "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^\n +[0-9a-f]+:\t *" "" instruction "${line}")
  string(REGEX MATCH "^[a-z0-9]+" mnemonic "${instruction}")
  # An operand-size suffix (addw, andl) names the same instruction.
  string(REGEX REPLACE "^(.+)[bwl]$" "\\1" unsuffixed "${mnemonic}")
  if(mnemonic AND NOT mnemonic IN_LIST i386_mnemonics AND NOT unsuffixed IN_LIST i386_mnemonics)
    list(APPEND foreign "${instruction}")
  endif()
endforeach()
if(foreign)
  list(REMOVE_DUPLICATES foreign)
  list(JOIN foreign "\n  " shown)
  message(FATAL_ERROR "instructions a 386 lacks (or that nobody has vouched for yet):\n  ${shown}")
endif()

# Compile the objects together as the viewer's link does, but leave symbols open.
string(REPLACE ":" ";" objects "${VIEWER_OBJECTS}")
string(REPLACE ":" ";" flags "${DOS_FLAGS}")
set(combined ${CMAKE_CURRENT_BINARY_DIR}/viewer_objects_combined.o)
execute_process(COMMAND ${CXX} ${flags} -r -flinker-output=nolto-rel -o ${combined} ${objects}
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND nm -u ${combined} OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE " *U " "" undefined "${undefined}")
string(STRIP "${undefined}" undefined)
if(NOT undefined STREQUAL "document_block")
  message(FATAL_ERROR "the viewer leaves undefined more than document_block:\n${undefined}")
endif()

file(SIZE ${VIEWER_BIN} area_size)
if(area_size GREATER largest_viewer_area)
  message(FATAL_ERROR "the viewer area has grown to ${area_size} bytes, past ${largest_viewer_area}")
endif()
message(STATUS "viewer area: ${area_size} bytes, 386 instructions only, document_block its one open symbol")
