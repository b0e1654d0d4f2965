; The Windows installer: both programs, the shipped templates, the example set file and the
; README for the user alone, without administrator rights. scripts/windows-installer.sh builds it:
;   makensis -INPUTCHARSET UTF8 -DVERSION=4.0 -DFILE_VERSION=4.0.0.0 -DSTAGE=<folder>
;            -DOUTFILE=<setup.exe> quastor.nsi
; STAGE holds the files as they are installed (README.txt and the mark already in CP932).
;
; Switches of the installer: /S silent, /D=<folder> (last, unquoted) another folder.
; Switches of the uninstaller: /S silent, /PURGE with /S to remove the settings and templates too.
;
; The folder below the user's local application data stays the user's to write, so the mark
; beside the programs tells them they are an installed copy: they keep their settings and
; templates in %APPDATA%\Vellumo\Quastor\, which the uninstaller leaves unless asked.

; A 64-bit installer for 64-bit programs: it needs no 32-bit layer of Windows (or of wine).
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma

!ifndef VERSION | FILE_VERSION | STAGE | OUTFILE
  !error "makensis needs -DVERSION=, -DFILE_VERSION=, -DSTAGE= and -DOUTFILE="
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include x64.nsh

!define PRODUCT "Quastor 4号"
!define PUBLISHER "Vellumo"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quastor"
!define PROG_ID "Vellumo.Quastor.vqk"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; What the programs call their configuration folder (src/platform/app_folders.h).
!define CONFIG_FOLDER "$APPDATA\Vellumo\Quastor"
!define SHCNE_ASSOCCHANGED 0x08000000

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\Quastor"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "Vellumo Quastor ${VERSION}"

VIProductVersion "${FILE_VERSION}"
VIAddVersionKey /LANG=1041 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1041 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1041 "FileDescription" "${PRODUCT} セットアップ"
VIAddVersionKey /LANG=1041 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1041 "LegalCopyright" "${PUBLISHER}"

!define MUI_ABORTWARNING
!define MUI_ICON "quastor.ico"
!define MUI_UNICON "quastor.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\quastor.exe"
!define MUI_FINISHPAGE_RUN_TEXT "${PRODUCT} を起動する"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
; The one choice of the uninstaller: whether the user's settings and templates go too.
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_COMPONENTSPAGE_TEXT_TOP "プログラムを削除します。設定とテンプレートは、チェックしたときだけ削除します。"
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Japanese"

Function .onInit
  ${IfNot} ${RunningX64}
    MessageBox MB_ICONSTOP "${PRODUCT} は 64 ビット版の Windows で動きます。" /SD IDOK
    Abort
  ${EndIf}
  SetShellVarContext current
  SetRegView 64
FunctionEnd

Section "${PRODUCT}" SecProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\quastor.exe"
  File "${STAGE}\quastor-batch.exe"
  File "${STAGE}\vqkTemplate.tmpl"
  File "${STAGE}\sites.vqk"
  File "${STAGE}\README.txt"
  File "${STAGE}\quastor-installed.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortCut "${SHORTCUT}" "$INSTDIR\quastor.exe" "" "$INSTDIR\quastor.exe" 0 SW_SHOWNORMAL \
      "" "サイトリストから相互リンク集のページを作成します"

  ; Set files open in the window; the class is the user's own, so no administrator is needed.
  WriteRegStr HKCU "Software\Classes\.vqk" "" "${PROG_ID}"
  WriteRegStr HKCU "Software\Classes\.vqk\OpenWithProgids" "${PROG_ID}" ""
  WriteRegStr HKCU "Software\Classes\${PROG_ID}" "" "Quastor セットファイル"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\DefaultIcon" "" "$INSTDIR\quastor.exe,0"
  WriteRegStr HKCU "Software\Classes\${PROG_ID}\shell\open\command" "" \
      '"$INSTDIR\quastor.exe" "%1"'
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\quastor.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Only the files the installer put there: a folder the user chose may hold other things.
Section "un.プログラム" SecUnProgram
  SectionIn RO
  Delete "$INSTDIR\quastor.exe"
  Delete "$INSTDIR\quastor-batch.exe"
  Delete "$INSTDIR\vqkTemplate.tmpl"
  Delete "$INSTDIR\sites.vqk"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\quastor-installed.txt"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"

  Delete "${SHORTCUT}"

  ; The extension goes back to no program only while it still names ours.
  ReadRegStr $0 HKCU "Software\Classes\.vqk" ""
  ${If} $0 == "${PROG_ID}"
    DeleteRegValue HKCU "Software\Classes\.vqk" ""
  ${EndIf}
  DeleteRegValue HKCU "Software\Classes\.vqk\OpenWithProgids" "${PROG_ID}"
  DeleteRegKey /ifempty HKCU "Software\Classes\.vqk\OpenWithProgids"
  DeleteRegKey /ifempty HKCU "Software\Classes\.vqk"
  DeleteRegKey HKCU "Software\Classes\${PROG_ID}"
  System::Call 'shell32::SHChangeNotify(i ${SHCNE_ASSOCCHANGED}, i 0, p 0, p 0)'

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

; The user's own work: the templates and settings kept since the first start. The pages a run
; wrote below the data folder are never touched.
Section /o "un.設定とテンプレートも削除する" SecPurge
  RMDir /r "${CONFIG_FOLDER}"
  RMDir "$APPDATA\Vellumo"
SectionEnd

; After the sections, whose numbers it needs.
Function un.onInit
  SetShellVarContext current
  SetRegView 64
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/PURGE" $1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecPurge}
  ${EndIf}
FunctionEnd
