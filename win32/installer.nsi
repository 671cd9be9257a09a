; The Windows installer, made by `cmake --build build-win --target installer`
; with Debian's NSIS and its Modern UI 2. It installs just for the pilot (the
; user's own programs folder, Start menu and uninstall key, no administrator
; rights needed) or, when chosen, for all users (Program Files, the common
; Start menu, HKLM). It puts both programs and their two texts in the programs
; folder, the window in the Start menu (and, when asked,
; on the desktop) starting in the folder of QOR, so that Generate writes
; vaskel.m where the simulator reads it, and the program in the system's list of
; installed programs; its uninstaller removes all of that and never a vaskel.m.
;   /S                  silent, for the installer and the uninstaller
;   /CurrentUser        install just for the pilot (the default)
;   /AllUsers           install for all users, which needs administrator rights
;   /QOR="C:\Games\QOR" the folder of QOR; /QOR= the shared documents folder;
;                       without it, the folder chosen at the earlier install
; makensis is given PRODUCT, RELEASE, FILE_VERSION, WINDOW_PROGRAM, COMMAND_PROGRAM,
; LICENSE_TEXT and README_TEXT with the names they are installed by
; (LICENSE_NAME, README_NAME), OUTFILE, and SET_VERSION_STRINGS, the build
; machine's qor-set-version-strings.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The installed files get the time of their installation, not that of the
; build tree: the same source makes the same installer.
SetDateSave off

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\qor-mission-generator"

; Just for the pilot unless chosen otherwise, on the installer's page or with
; /AllUsers; an install again keeps the choice and the folder of the earlier
; one. MultiUser.nsh sets the shell folders ($SMPROGRAMS, $DESKTOP) and the
; registry root SHCTX to the choice. The installer asks for the rights it can
; have: an administrator is asked to confirm them, anyone else installs just
; for themselves without being asked.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
!define DESKTOP_SHORTCUT "$DESKTOP\${PRODUCT}.lnk"
; The uninstall key's value that keeps the folder of QOR; empty for the shared
; documents folder.
!define QOR_FOLDER_VALUE "QorFolder"

Name "${PRODUCT} ${RELEASE}"
OutFile "${OUTFILE}"
ShowInstDetails show
BrandingText "${PRODUCT} ${RELEASE}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${RELEASE}"
VIAddVersionKey "FileVersion" "${FILE_VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "CompanyName" "The ${PRODUCT} authors"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey "OriginalFilename" "qor-mission-generator-${RELEASE}-setup.exe"
; NSIS makes the uninstaller from the installer's own program, version
; information and all; before the installer takes it in, the uninstaller is
; given its own description and file name, and the build stops if that fails.
!uninstfinalize '"${SET_VERSION_STRINGS}" "%1" "FileDescription=${PRODUCT} uninstaller" \
"OriginalFilename=uninstall.exe"' = 0

; The folder that holds QOR.BAT, where the window starts; empty for the shared
; documents folder.
Var QorFolder
; What the dialog of a directory page's Browse button asks for, set as each
; page shows; the language's own text speaks of installing only.
Var BrowseText
; Where the missions went, for the uninstaller's last page: the folder of QOR,
; or the shared documents folder.
Var MissionPlace
; 1 while the page "Location of QOR" shows, whose field holds $QorFolder.
Var OnQorFolderPage

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE_TEXT}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_CUSTOMFUNCTION_PRE ProgramsFolderPagePre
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
!define MUI_PAGE_CUSTOMFUNCTION_PRE QorFolderPagePre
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
; The last page says what stays, and where.
!define MUI_FINISHPAGE_TEXT "${PRODUCT} has been uninstalled from your computer.$\r$\n$\r$\n\
Your missions (vaskel.m) were kept where they were written, in $MissionPlace.$\r$\n$\r$\n\
Click Finish to close this wizard."
!insertmacro MUI_UNPAGE_FINISH

!insertmacro MUI_LANGUAGE "English"
LangString ^DirBrowseText ${LANG_ENGLISH} "$BrowseText"

; The folder of QOR: the one given with /QOR=, else the one chosen at the
; earlier install, else (with pages to choose from) the first usual place of
; the simulator that holds QOR.BAT, else the shared documents folder.
Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
  ClearErrors
  ReadRegStr $QorFolder SHCTX "${UNINSTALL_KEY}" "${QOR_FOLDER_VALUE}"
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
  Call TrimQorFolder
FunctionEnd

; Both Program Files folders as the system names them to programs: $0 the
; one for 64-bit programs, $1 the one for 32-bit programs, where the simulator
; usually lies. The installer's own $PROGRAMFILES32 may name another under wine.
!macro ReadProgramFilesFolders
  ReadEnvStr $0 "ProgramW6432"
  ${If} $0 == ""
    ReadEnvStr $0 "ProgramFiles"
  ${EndIf}
  ReadEnvStr $1 "ProgramFiles(x86)"
!macroend

Function DetectQorFolder
  !insertmacro ReadProgramFilesFolders
  ${If} ${FileExists} "C:\QOR\QOR.BAT"
    StrCpy $QorFolder "C:\QOR"
  ${ElseIf} ${FileExists} "C:\Games\QOR\QOR.BAT"
    StrCpy $QorFolder "C:\Games\QOR"
  ${ElseIf} $1 != ""
  ${AndIf} ${FileExists} "$1\QOR\QOR.BAT"
    StrCpy $QorFolder "$1\QOR"
  ${EndIf}
FunctionEnd

Function ProgramsFolderPagePre
  StrCpy $OnQorFolderPage 0
  StrCpy $BrowseText "Select the folder to install $(^NameDA) in:"
FunctionEnd

Function QorFolderPagePre
  StrCpy $OnQorFolderPage 1
  StrCpy $BrowseText "Select the folder of QOR, the one that holds QOR.BAT, where the \
simulator reads its mission:"
FunctionEnd

; The page chooses a folder to start in, not one to fill: no space figures.
Function QorFolderPageShow
  ShowWindow $mui.DirectoryPage.SpaceRequired ${SW_HIDE}
  ShowWindow $mui.DirectoryPage.SpaceAvailable ${SW_HIDE}
FunctionEnd

; Warns of a folder without QOR.BAT (the simulator may come later) and of one
; under Program Files, where ordinary users cannot write, so Generate would
; fail; either warning lets the pilot go on or, as Enter does, choose again.
!define NO_QOR_BAT_WARNING "$QorFolder holds no QOR.BAT, so QOR will not find the \
missions written there until the simulator is installed into it.$\r$\n$\r$\nUse this folder anyway?"
!define PROGRAM_FILES_WARNING "$QorFolder is under Program Files, where only administrators \
may write: for any other user Generate Mission would fail to save vaskel.m there.$\r$\n$\r$\n\
Use this folder anyway?"
Function QorFolderPageLeave
  Call TrimQorFolder
  ${If} $QorFolder == ""
    Return
  ${EndIf}
  ${IfNot} ${FileExists} "$QorFolder\QOR.BAT"
  ${AndIf} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "${NO_QOR_BAT_WARNING}" /SD IDYES IDNO`
    Abort
  ${EndIf}
  !insertmacro ReadProgramFilesFolders
  Push $0
  Call IsInQorFolder
  Pop $0
  Push $1
  Call IsInQorFolder
  Pop $1
  IntOp $0 $0 | $1
  ${If} $0 = 1
  ${AndIf} ${Cmd} `MessageBox MB_YESNO|MB_ICONEXCLAMATION|MB_DEFBUTTON2 "${PROGRAM_FILES_WARNING}" /SD IDYES IDNO`
    Abort
  ${EndIf}
FunctionEnd

; The folder of QOR without the backslash that Browse leaves after it, unless
; it is a drive's own (C:\), back in the page's field too.
Function TrimQorFolder
  StrCpy $0 $QorFolder 1 -1
  StrLen $1 $QorFolder
  ${If} $0 == "\"
  ${AndIf} $1 > 3
    StrCpy $QorFolder $QorFolder -1
    SendMessage $mui.DirectoryPage.Directory ${WM_SETTEXT} 0 "STR:$QorFolder"
  ${EndIf}
FunctionEnd

; Called at each change of a directory page's field. Browse puts the folder
; chosen into the field with a backslash after it, which comes off at once on
; the page "Location of QOR". A change while the field has the keyboard focus
; is the pilot's typing, and stays as typed until the page is left.
Function .onVerifyInstDir
  ${If} $OnQorFolderPage = 1
    Push $0
    Push $1
    System::Call "user32::GetFocus()p.r0"
    ${If} $0 != $mui.DirectoryPage.Directory
      Call TrimQorFolder
    ${EndIf}
    Pop $1
    Pop $0
  ${EndIf}
FunctionEnd

; Pops a folder and pushes 1 when the folder of QOR is that folder or lies in
; it, else 0 (also for an empty folder); letter case does not count, as on
; Windows.
Function IsInQorFolder
  Exch $0
  Push $1
  Push $2
  StrLen $1 $0
  StrCpy $2 $QorFolder $1
  ${If} $0 == ""
    StrCpy $0 0
  ${ElseIf} $2 == $0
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
; started next run in, to the folder of QOR or the shared documents folder
; (Public Documents, whoever the install is for).
!macro SetOutPathToMissionFolder
  ${If} $QorFolder == ""
    SetShellVarContext all
    SetOutPath "$DOCUMENTS"
    !insertmacro SetShellVarContextToInstallMode
  ${Else}
    SetOutPath "$QorFolder"
  ${EndIf}
!macroend

!macro SetShellVarContextToInstallMode
  ${If} $MultiUser.InstallMode == "AllUsers"
    SetShellVarContext all
  ${Else}
    SetShellVarContext current
  ${EndIf}
!macroend

!macro CreateWindowShortcut path
  CreateShortcut "${path}" "$INSTDIR\qor-mission-generator.exe" "" \
    "$INSTDIR\qor-mission-generator.exe" 0 SW_SHOWNORMAL "" "${PRODUCT}"
!macroend

Section "Programs" SectionPrograms
  SectionIn RO
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=qor-mission-generator.exe" "${WINDOW_PROGRAM}"
  File "/oname=qor-mission.exe" "${COMMAND_PROGRAM}"
  File "/oname=${LICENSE_NAME}" "${LICENSE_TEXT}"
  File "/oname=${README_NAME}" "${README_TEXT}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  !insertmacro SetOutPathToMissionFolder
  !insertmacro CreateWindowShortcut "${SHORTCUT}"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${RELEASE}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "The ${PRODUCT} authors"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qor-mission-generator.exe"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "${QOR_FOLDER_VALUE}" "$QorFolder"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Readme" "$INSTDIR\${README_NAME}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "HelpLink" "$INSTDIR\${README_NAME}"
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" "$0"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section /o "Desktop shortcut" SectionDesktopShortcut
  !insertmacro SetOutPathToMissionFolder
  !insertmacro CreateWindowShortcut "${DESKTOP_SHORTCUT}"
SectionEnd

; Started through the shell (explorer.exe), the window runs as the signed-in
; user rather than elevated like the installer; opening its shortcut starts it
; in the folder of QOR.
Function StartWindow
  !insertmacro SetOutPathToMissionFolder
  Exec '"$WINDIR\explorer.exe" "${SHORTCUT}"'
FunctionEnd

; Removes only what the installer put there: a vaskel.m, in the folder of QOR
; or anywhere else, stays.
Section "Uninstall"
  SetRegView 64
  Delete "${SHORTCUT}"
  Delete "${DESKTOP_SHORTCUT}"
  Delete "$INSTDIR\qor-mission-generator.exe"
  Delete "$INSTDIR\qor-mission.exe"
  Delete "$INSTDIR\${LICENSE_NAME}"
  Delete "$INSTDIR\${README_NAME}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd

; The uninstaller removes the install it belongs to: the one for all users
; when the uninstall key of HKLM names its folder, else the pilot's own.
Function un.onInit
  SetRegView 64
  !insertmacro MULTIUSER_UNINIT
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    Call un.MultiUser.InstallMode.AllUsers
  ${Else}
    Call un.MultiUser.InstallMode.CurrentUser
  ${EndIf}
  ReadRegStr $QorFolder SHCTX "${UNINSTALL_KEY}" "${QOR_FOLDER_VALUE}"
  ${If} $QorFolder == ""
    SetShellVarContext all
    StrCpy $MissionPlace "the shared documents folder, $DOCUMENTS"
    !insertmacro SetShellVarContextToInstallMode
  ${Else}
    StrCpy $MissionPlace "the folder of QOR, $QorFolder"
  ${EndIf}
FunctionEnd
