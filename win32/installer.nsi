; The Windows installer, made by `cmake --build build-win --target installer`
; with Debian's NSIS. It puts both programs under Program Files, the window in
; the Start menu and the program in the system's list of installed programs;
; its uninstaller removes all of it. /S makes both silent.
; makensis is given PRODUCT, RELEASE, FILE_VERSION, WINDOW_PROGRAM, COMMAND_PROGRAM and OUTFILE.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The installed files get the time of their installation, not that of the
; build tree: the same source makes the same installer.
SetDateSave off

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\qor-mission-generator"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT} ${RELEASE}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
RequestExecutionLevel admin
ShowInstDetails show

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${RELEASE}"
VIAddVersionKey "FileVersion" "${FILE_VERSION}"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "LegalCopyright" "The ${PRODUCT} authors"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Programs"
  SetShellVarContext all
  SetRegView 64
  SetOutPath "$INSTDIR"
  File "/oname=qor-mission-generator.exe" "${WINDOW_PROGRAM}"
  File "/oname=qor-mission.exe" "${COMMAND_PROGRAM}"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  ; The window writes vaskel.m into its current directory: from the Start menu,
  ; the shared documents folder, which every user may write to.
  SetOutPath "$DOCUMENTS"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\qor-mission-generator.exe" "" \
    "$INSTDIR\qor-mission-generator.exe" 0 SW_SHOWNORMAL "" "${PRODUCT}"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${RELEASE}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The ${PRODUCT} authors"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\qor-mission-generator.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext all
  SetRegView 64
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\qor-mission-generator.exe"
  Delete "$INSTDIR\qor-mission.exe"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
