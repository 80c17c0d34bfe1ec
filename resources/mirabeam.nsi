; The Mirabeam setup program and its uninstaller.
; makensis -DVERSION=1.73 -DEXE=... -DMANUAL=... -DREADME=... -DLICENSE=... -DOUTFILE=...
;          -DICON=... -DWIZARD=... mirabeam.nsi
; (resources/make_release.py passes them from the build).
;
; ANSI, so that it runs on Windows 95, 98 and ME as well as NT 4 and 2000.
; Silent: setup.exe /S [/RUNATSTARTUP] [/D=C:\folder]  (/D= last, unquoted)
;         uninstall.exe /S  (keeps mirabeam.INI)

Unicode false
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!ifndef VERSION | EXE | MANUAL | README | LICENSE | OUTFILE | ICON | WIZARD
  !error "VERSION, EXE, MANUAL, README, LICENSE, OUTFILE, ICON and WIZARD come from the build"
!endif

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WinMessages.nsh"

!define PRODUCT "Mirabeam"
!define PUBLISHER "Mirabeam"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Mirabeam"
; The Program page's "Run at Windows startup": same root, key, name and value.
!define RUN_KEY "SOFTWARE\Microsoft\Windows\CurrentVersion\Run"
!define RUN_VALUE "Mirabeam"
!define RUN_ARGUMENT " startup"
; The main window's class and the tray menu's Exit command (WM_COMMAND 112),
; which runs the program's own shutdown.
!define MAIN_WINDOW_CLASS "Tabs"
!define CMD_EXIT 112
; The program's settings, and the X10 software's originals while they are
; kept (named after the settings file).
!define SETTINGS_FILE "mirabeam.INI"
!define X10_FILE "mirabeam.X10"
; How long a running Mirabeam gets to exit: 100 polls of 100 ms.
!define EXIT_POLLS 100

Name "${PRODUCT} ${VERSION}"
; The line above the buttons names the program, not the tool that built it.
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES\${PRODUCT}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
; The log only on "Show details"; the progress page stays until Next, so
; that it can be shown.
ShowInstDetails hide
ShowUninstDetails hide

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) the Mirabeam authors"

; Mirabeam's own icon for both; a welcome page first, a finish page that
; offers to start the program (as the user who runs the setup program) and
; one that says the uninstaller has removed it.
!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_UNWELCOMEFINISHPAGE_BITMAP "${WIZARD}"
!define MUI_FINISHPAGE_NOAUTOCLOSE
!define MUI_UNFINISHPAGE_NOAUTOCLOSE
!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This will install ${PRODUCT} ${VERSION}, which controls nine players, DVD and media player programs, from serial IR receivers, IRMan, joysticks, the X10, Animax and Fast Media remotes through their software, lircd or WinLIRC on the network, the keyboard and a phone paired by a code on the TV. It starts and stops the players, shows each key in an on-screen display on the TV and the status on a character LCD, serves keys to LIRC clients and sets the TV output of decoder boards.$\r$\n$\r$\nIf Mirabeam is running, it is asked to exit first; your settings are kept.$\r$\n$\r$\nClick Next to continue."
!define MUI_FINISHPAGE_RUN "$INSTDIR\mirabeam.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Mirabeam now"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\mirabeam.htm"
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Show the manual"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
; Each page's show function gives the window its title: the pages' own
; caption, " ", would end it with a space.
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW SetTitle
!define MUI_FINISHPAGE_TEXT "${PRODUCT} ${VERSION} has been installed. Its icon appears in the tray when it runs; the manual is in the Start menu folder Mirabeam.$\r$\n$\r$\nClick Finish to close this wizard."
!insertmacro MUI_PAGE_FINISH
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.SetTitle
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.SetTitle
!insertmacro MUI_UNPAGE_INSTFILES
!define MUI_PAGE_CUSTOMFUNCTION_SHOW un.SetTitle
!insertmacro MUI_UNPAGE_FINISH
!insertmacro MUI_LANGUAGE "English"

Function SetTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${PRODUCT} ${VERSION} Setup"
FunctionEnd
Function un.SetTitle
  SendMessage $HWNDPARENT ${WM_SETTEXT} 0 "STR:${PRODUCT} ${VERSION} Uninstall"
FunctionEnd

; Asks a running Mirabeam to exit the way its tray menu's Exit does and waits,
; bounded, until its window is gone and $INSTDIR\mirabeam.exe is no longer in
; use. Leaves "ok" or "running" on the stack.
!macro CLOSE_MIRABEAM prefix
Function ${prefix}CloseMirabeam
  Push $0
  Push $1
  StrCpy $1 0
  FindWindow $0 "${MAIN_WINDOW_CLASS}" ""
  ${If} $0 <> 0
    DetailPrint "Asking the running Mirabeam to exit"
    SendMessage $0 ${WM_COMMAND} ${CMD_EXIT} 0 /TIMEOUT=2000
  ${EndIf}
  ${Do}
    FindWindow $0 "${MAIN_WINDOW_CLASS}" ""
    ${If} $0 == 0
      StrCpy $0 "ok"
      ; A program still starting (its start-up delay) or ending holds its file.
      ${If} ${FileExists} "$INSTDIR\mirabeam.exe"
        ClearErrors
        FileOpen $0 "$INSTDIR\mirabeam.exe" a
        ${If} ${Errors}
          StrCpy $0 "running"
        ${Else}
          FileClose $0
          StrCpy $0 "ok"
        ${EndIf}
      ${EndIf}
    ${Else}
      StrCpy $0 "running"
    ${EndIf}
    ${IfThen} $0 == "ok" ${|} ${ExitDo} ${|}
    IntOp $1 $1 + 1
    ${IfThen} $1 >= ${EXIT_POLLS} ${|} ${ExitDo} ${|}
    Sleep 100
  ${Loop}
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro CLOSE_MIRABEAM ""
!insertmacro CLOSE_MIRABEAM "un."

Section "Mirabeam (required)" SEC_PROGRAM
  SectionIn RO
  Call CloseMirabeam
  Pop $0
  ${If} $0 != "ok"
    MessageBox MB_OK|MB_ICONSTOP "Mirabeam is still running and did not exit when asked.$\r$\n$\r$\nChoose Exit from its tray icon's menu and run the setup program again. Nothing has been changed." /SD IDOK
    Abort "Mirabeam is still running: nothing has been changed."
  ${EndIf}

  ; mirabeam.INI is never part of the install: an older version's settings stay.
  SetOutPath "$INSTDIR"
  SetOverwrite on
  File "/oname=mirabeam.exe" "${EXE}"
  File "/oname=mirabeam.htm" "${MANUAL}"
  File "/oname=readme.txt" "${README}"
  File "/oname=license.txt" "${LICENSE}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  CreateDirectory "$SMPROGRAMS\${PRODUCT}"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Mirabeam.lnk" "$INSTDIR\mirabeam.exe" "" "$INSTDIR\mirabeam.exe" 0
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Mirabeam Manual.lnk" "$INSTDIR\mirabeam.htm"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}\Uninstall Mirabeam.lnk" "$INSTDIR\uninstall.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\mirabeam.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  SectionGetSize ${SEC_PROGRAM} $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The Run value as the Program page writes it: the short path of the program
; in double quotes (without short names it is the long path, which may hold
; spaces) and " startup". Leaves the short path in $1.
!macro RUN_VALUE_TEXT out
  GetFullPathName /SHORT $1 "$INSTDIR\mirabeam.exe"
  ${If} $1 == ""
    StrCpy $1 "$INSTDIR\mirabeam.exe"
  ${EndIf}
  StrCpy ${out} '"$1"${RUN_ARGUMENT}'
!macroend

Section /o "Start with Windows" SEC_RUN
  !insertmacro RUN_VALUE_TEXT $0
  WriteRegStr HKLM "${RUN_KEY}" "${RUN_VALUE}" "$0"
SectionEnd

; An entry of this program in the older unquoted form (a path with spaces
; made the program read "Files\..." as its argument and end at logon) is
; written again quoted.
Section "-RepairRunValue"
  ClearErrors
  ReadRegStr $2 HKLM "${RUN_KEY}" "${RUN_VALUE}"
  ${IfNot} ${Errors}
    !insertmacro RUN_VALUE_TEXT $0
    ${If} $2 == "$1${RUN_ARGUMENT}"
    ${OrIf} $2 == "$INSTDIR\mirabeam.exe${RUN_ARGUMENT}"
      WriteRegStr HKLM "${RUN_KEY}" "${RUN_VALUE}" "$0"
    ${ElseIf} $2 != "$0"
    ${AndIf} $2 != '"$INSTDIR\mirabeam.exe"${RUN_ARGUMENT}'
      ; Another copy (one from the zip, say) starts at logon, and the box
      ; was left unticked (ticked, this copy's value has replaced it).
      MessageBox MB_YESNO|MB_ICONQUESTION "Windows starts another copy of Mirabeam when you log on:$\r$\n$\r$\n$2$\r$\n$\r$\nRemove that start-up entry, so that this copy is not started alongside an old one? (You can start this copy at logon with $\"Run at Windows startup$\" on its Program tab.)" /SD IDNO IDNO keep_other_entry
        DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
        DetailPrint "Removed the start-up entry of another copy: $2"
      keep_other_entry:
    ${EndIf}
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SEC_PROGRAM} "The program, its manual, readme.txt and license.txt, with a Start menu folder and an entry in Add/Remove Programs."
  !insertmacro MUI_DESCRIPTION_TEXT ${SEC_RUN} "Starts Mirabeam in the tray when you log on to Windows, as $\"Run at Windows startup$\" on its Program tab does."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ; /RUNATSTARTUP picks the start-up entry, for silent installs.
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/RUNATSTARTUP" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${SEC_RUN} ${SF_SELECTED}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  Call un.CloseMirabeam
  Pop $0
  ${If} $0 != "ok"
    MessageBox MB_OK|MB_ICONSTOP "Mirabeam is still running and did not exit when asked.$\r$\n$\r$\nChoose Exit from its tray icon's menu and run the uninstaller again. Nothing has been removed." /SD IDOK
    Abort "Mirabeam is still running: nothing has been removed."
  ${EndIf}

  ; The program puts back what it changed in other makers' remote software.
  ; With /quiet it shows no box; what it puts back or keeps goes to the log.
  ; It gets a bounded time: it prints only as it ends, so nsExec's timeout
  ; (time without output) bounds it.
  ; Exit code 0: all is back; bit 4: the Dxr2 board still has a forced
  ; frame rate. Anything else (2: originals it could not put back are still
  ; kept; "timeout"; "error"): the files that keep them stay.
  StrCpy $9 "back"
  ${If} ${FileExists} "$INSTDIR\mirabeam.exe"
    DetailPrint "Restoring the settings Mirabeam changed"
    nsExec::ExecToLog /TIMEOUT=20000 '"$INSTDIR\mirabeam.exe" uninstall /quiet'
    Pop $0
    ${If} $0 == "4"
    ${OrIf} $0 == "6"
      DetailPrint "The Dxr2 board's frame rate could not be set back to the disc's"
      MessageBox MB_OK|MB_ICONEXCLAMATION "Mirabeam could not set the Creative Dxr2 board back to the disc's frame rate: a driver file is in use, perhaps by the DVD player.$\r$\n$\r$\nThe Creative driver still forces that frame rate; the board's own microcode is DVD1.UX in the Creative driver folder (FIRMWARE.OLD while a Mirabeam with its own microcode had replaced it). Close the DVD player, then install and start Mirabeam again and choose $\"Disc Type$\" on its Video tab, or install the Creative driver again." /SD IDOK
    ${EndIf}
    ${If} $0 != "0"
    ${AndIf} $0 != "4"
      StrCpy $9 "kept"
      DetailPrint "Not every setting could be put back ($0): ${SETTINGS_FILE} and ${X10_FILE} are kept"
      MessageBox MB_OK|MB_ICONEXCLAMATION "Mirabeam could not put back every setting that it changed in the X10 or Animax remote software (a registry key could not be opened, a settings file could not be written, or it took too long).$\r$\n$\r$\nThe original settings stay kept in ${SETTINGS_FILE} (and ${X10_FILE}, if there is one) in $INSTDIR. Install Mirabeam there again and start it, or run this uninstaller again, to put them back." /SD IDOK
    ${EndIf}
  ${EndIf}

  ; The start-up entry, whoever wrote it (the installer or the Program
  ; page), but only while it starts this copy: another copy's stays. Read
  ; while the program is there, whose short path the entry may hold.
  ClearErrors
  ReadRegStr $2 HKLM "${RUN_KEY}" "${RUN_VALUE}"
  ${IfNot} ${Errors}
    !insertmacro RUN_VALUE_TEXT $0
    ${If} $2 == "$0"
    ${OrIf} $2 == '"$INSTDIR\mirabeam.exe"${RUN_ARGUMENT}'
    ${OrIf} $2 == "$1${RUN_ARGUMENT}"
    ${OrIf} $2 == "$INSTDIR\mirabeam.exe${RUN_ARGUMENT}"
      DeleteRegValue HKLM "${RUN_KEY}" "${RUN_VALUE}"
    ${Else}
      DetailPrint "Kept the start-up entry of another copy: $2"
    ${EndIf}
  ${EndIf}

  Delete "$INSTDIR\mirabeam.exe"
  Delete "$INSTDIR\mirabeam.htm"
  Delete "$INSTDIR\readme.txt"
  Delete "$INSTDIR\license.txt"
  Delete "$INSTDIR\uninstall.exe"

  SetShellVarContext all
  Delete "$SMPROGRAMS\${PRODUCT}\Mirabeam.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Mirabeam Manual.lnk"
  Delete "$SMPROGRAMS\${PRODUCT}\Uninstall Mirabeam.lnk"
  RMDir "$SMPROGRAMS\${PRODUCT}"

  ; The program's own temporary files: the hook library and the manual.
  ; Mirabeam has exited; a hook library that another process has not let go
  ; of yet stays until Mirabeam's next start or the temporary folder's
  ; clean-up: removing the program never needs a restart.
  Delete "$TEMP\MIRABEAM.DLL"
  ${If} ${FileExists} "$TEMP\MIRABEAM.DLL"
    DetailPrint "Left $TEMP\MIRABEAM.DLL, still in use by another program: Mirabeam's next start or the temporary folder's clean-up removes it"
  ${EndIf}
  Delete "$TEMP\MIRABEAM.HTM"

  ; Kept originals keep both files; otherwise the settings go if the user
  ; says so (the originals' own file is gone once they are back).
  ${If} $9 != "kept"
  ${AndIf} ${FileExists} "$INSTDIR\${SETTINGS_FILE}"
    MessageBox MB_YESNO|MB_ICONQUESTION "Keep your Mirabeam settings (${SETTINGS_FILE}) for a later install?" /SD IDYES IDYES keep_settings
      Delete "$INSTDIR\${SETTINGS_FILE}"
    keep_settings:
  ${EndIf}
  ; Only when empty: files the user put there stay, and so do kept settings.
  RMDir "$INSTDIR"

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
