; The Windows installer, made by `cmake --build build-win --target installer`
; with Debian's NSIS and its Modern UI 2. It puts both programs, LICENSE.txt and
; README.txt under Program Files, the window in the Start menu (and, when asked,
; on the desktop) starting in the folder of QOR, so that Generate writes
; vaskel.m where the simulator reads it, and the program in the system's list of
; installed programs; its uninstaller removes all of that and never a vaskel.m.
;   /S                  silent, for the installer and the uninstaller
;   /QOR="C:\Games\QOR" the folder of QOR; /QOR= the shared documents folder;
;                       without it, the folder chosen at the earlier install
; makensis is given PRODUCT, RELEASE, FILE_VERSION, WINDOW_PROGRAM, COMMAND_PROGRAM,
; LICENSE_TEXT, README_TEXT and OUTFILE.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The installed files get the time of their installation, not that of the
; build tree: the same source makes the same installer.
SetDateSave off

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\qor-mission-generator"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define DESKTOP_SHORTCUT "$DESKTOP\${PRODUCT}.lnk"
; The uninstall key's value that keeps the folder of QOR; empty for the shared
; documents folder.
!define QOR_FOLDER_VALUE "QorFolder"

Name "${PRODUCT} ${RELEASE}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show
BrandingText "${PRODUCT} ${RELEASE}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${RELEASE}"
VIAddVersionKey "FileVersion" "${FILE_VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "The ${PRODUCT} authors"

; The folder that holds QOR.BAT, where the window starts; empty for the shared
; documents folder.
Var QorFolder

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE_TEXT}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Location of QOR"
!define MUI_PAGE_HEADER_SUBTEXT "Choose the folder where the simulator reads its mission."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The window writes its mission, vaskel.m, into the folder \
it starts in, and QOR reads it from the folder that holds QOR.BAT. Choose that folder, and the \
shortcuts start the window there.$\r$\n$\r$\nLeave it empty to have missions land in the \
shared documents folder."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Folder of QOR (the one that holds QOR.BAT)"
!define MUI_DIRECTORYPAGE_VARIABLE $QorFolder
; An empty folder is a choice too, so Install stays enabled; the leave
; function judges the folder instead.
!define MUI_DIRECTORYPAGE_VERIFYONLEAVE
!define MUI_PAGE_CUSTOMFUNCTION_SHOW QorFolderPageShow
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE QorFolderPageLeave
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES

!define MUI_FINISHPAGE_RUN
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!define MUI_FINISHPAGE_RUN_FUNCTION StartWindow
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The folder of QOR: the one given with /QOR=, else the one chosen at the
; earlier install, else (with pages to choose from) the first usual place of
; the simulator that holds QOR.BAT, else the shared documents folder.
Function .onInit
  SetShellVarContext all
  SetRegView 64
  ClearErrors
  ReadRegStr $QorFolder HKLM "${UNINSTALL_KEY}" "${QOR_FOLDER_VALUE}"
  ${If} ${Errors}
    StrCpy $QorFolder ""
    ${IfNot} ${Silent}
      Call DetectQorFolder
    ${EndIf}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/QOR=" $1
  ${IfNot} ${Errors}
    StrCpy $QorFolder $1
  ${EndIf}
FunctionEnd

Function DetectQorFolder
  ReadEnvStr $0 "ProgramFiles(x86)"
  ${If} ${FileExists} "C:\QOR\QOR.BAT"
    StrCpy $QorFolder "C:\QOR"
  ${ElseIf} ${FileExists} "C:\Games\QOR\QOR.BAT"
    StrCpy $QorFolder "C:\Games\QOR"
  ${ElseIf} $0 != ""
  ${AndIf} ${FileExists} "$0\QOR\QOR.BAT"
    StrCpy $QorFolder "$0\QOR"
  ${EndIf}
FunctionEnd

; The page chooses a folder to start in, not one to fill: no space figures.
Function QorFolderPageShow
  ShowWindow $mui.DirectoryPage.SpaceRequired ${SW_HIDE}
  ShowWindow $mui.DirectoryPage.SpaceAvailable ${SW_HIDE}
FunctionEnd

; Warns of a folder without QOR.BAT (the simulator may come later) and of one
; under Program Files, where ordinary users cannot write, so Generate would
; fail; either warning lets the pilot go on or choose again.
!define NO_QOR_BAT_WARNING "$QorFolder holds no QOR.BAT, so QOR will not find the \
missions written there until the simulator is installed into it.$\r$\n$\r$\nUse this folder anyway?"
!define PROGRAM_FILES_WARNING "$QorFolder is under Program Files, where only administrators \
may write: for any other user Generate Mission would fail to save vaskel.m there.$\r$\n$\r$\n\
Use this folder anyway?"
Function QorFolderPageLeave
  ${If} $QorFolder == ""
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$QorFolder\QOR.BAT"
  ${AndIf} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION "${NO_QOR_BAT_WARNING}" /SD IDYES IDNO`
    Abort
  ${EndIf}
  Push $PROGRAMFILES64
  Call IsInQorFolder
  Pop $0
  Push $PROGRAMFILES32
  Call IsInQorFolder
  Pop $1
  IntOp $0 $0 | $1
  ${If} $0 = 1
  ${AndIf} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION "${PROGRAM_FILES_WARNING}" /SD IDYES IDNO`
    Abort
  ${EndIf}
FunctionEnd

; Pops a folder and pushes 1 when the folder of QOR is that folder or lies in
; it, else 0; letter case does not count, as on Windows.
Function IsInQorFolder
  Exch $0
  Push $1
  Push $2
  StrLen $1 $0
  StrCpy $2 $QorFolder $1
  ${If} $2 == $0
    StrCpy $2 $QorFolder 1 $1
    ${If} $2 == ""
    ${OrIf} $2 == "\"
      StrCpy $0 1
    ${Else}
      StrCpy $0 0
    ${EndIf}
  ${Else}
    StrCpy $0 0
  ${EndIf}
  Pop $2
  Pop $1
  Exch $0
FunctionEnd

; Sets the output folder, which shortcuts made next start in and programs
; started next run in, to the folder of QOR or the shared documents folder.
!macro SetOutPathToMissionFolder
  ${If} $QorFolder == ""
    SetOutPath "$DOCUMENTS"
  ${Else}
    SetOutPath "$QorFolder"
  ${EndIf}
!macroend

!macro CreateWindowShortcut path
  CreateShortcut "${path}" "$INSTDIR\qor-mission-generator.exe" "" \
    "$INSTDIR\qor-mission-generator.exe" 0 SW_SHOWNORMAL "" "${PRODUCT}"
!macroend

Section "Programs" SectionPrograms
  SectionIn RO
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=qor-mission-generator.exe" "${WINDOW_PROGRAM}"
  File "/oname=qor-mission.exe" "${COMMAND_PROGRAM}"
  File "/oname=LICENSE.txt" "${LICENSE_TEXT}"
  File "/oname=README.txt" "${README_TEXT}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  !insertmacro SetOutPathToMissionFolder
  !insertmacro CreateWindowShortcut "${SHORTCUT}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${RELEASE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The ${PRODUCT} authors"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qor-mission-generator.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "${QOR_FOLDER_VALUE}" "$QorFolder"
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Desktop shortcut" SectionDesktopShortcut
  SetShellVarContext all
  !insertmacro SetOutPathToMissionFolder
  !insertmacro CreateWindowShortcut "${DESKTOP_SHORTCUT}"
SectionEnd

; Started through the shell (explorer.exe), the window runs as the signed-in
; user rather than elevated like the installer; opening its shortcut starts it
; in the folder of QOR.
Function StartWindow
  SetShellVarContext all
  !insertmacro SetOutPathToMissionFolder
  Exec '"$WINDIR\explorer.exe" "${SHORTCUT}"'
FunctionEnd

; Removes only what the installer put there: a vaskel.m, in the folder of QOR
; or anywhere else, stays.
Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "${SHORTCUT}"
  Delete "${DESKTOP_SHORTCUT}"
  Delete "$INSTDIR\qor-mission-generator.exe"
  Delete "$INSTDIR\qor-mission.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
