; The Windows setup program: makensis -INPUTCHARSET UTF8 with the defines
; below, from scripts/windows, which stages the same files as for the zip.
;   VERSION        the program's version, as in CMakeLists.txt (1.00)
;   PRODUCT        the product name of the exe's version record
;   PUBLISHER      its company name
;   STAGE          the staged files; FILES the list made from them
;   ICON           the program's icon
;   VERSION_RES    the setup program's version record (a raw resource)
;   OUTFILE        where the setup program goes
;
; Per user by default, under the user's own programs folder, without
; administrator rights; an administrator may install for all users.
; /S installs (and uninstalls) silently; /AllUsers or /CurrentUser choose
; the mode, /D=folder (last) the folder.

Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
ManifestSupportedOS all
; A file the installer cannot write stops it: no program left half replaced.
AllowSkipFiles off

!define EXE "zevrin-draw.exe"
!define UNINSTALLER "uninstall.exe"
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define UNINSTALL_KEY "${UNINSTALL_PARENT}\zevrin-draw"
; The folder that held no files before the first install, removed again
; with it when empty: the installer makes every missing folder of the path.
!define CREATED_VALUE "ZevrinCreatedFolder"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_INSTALLMODE_DEFAULT_CURRENTUSER
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "Zevrin Prize Draw"
; An earlier install is found, and replaced in its own folder and mode.
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_FUNCTION KeepCommandLineFolder
!define MULTIUSER_INIT_TEXT_ADMINREQUIRED "需要管理员权限才能运行 $(^Name) 安装程序。"
!define MULTIUSER_INIT_TEXT_POWERREQUIRED "需要管理员权限才能运行 $(^Name) 安装程序。"
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE "你的账户没有为本机所有用户安装 $(^Name) 的权限。"
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include "${FILES}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\${EXE}"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${STAGE}/LICENSE.txt"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "SimpChinese"

; The setup program's own version record, made by windres from
; version.rc.in: makensis would mark its own with the ANSI code page (080403a8).
PEAddResource /OVERWRITE "${VERSION_RES}" "#16" "#1" 2052

Var CommandLineFolder
Var CreatedFolder

; MultiUser sets the folder of each mode; a folder given by /D stays.
Function KeepCommandLineFolder
  ${If} $CommandLineFolder != ""
    StrCpy $INSTDIR $CommandLineFolder
  ${EndIf}
FunctionEnd

; Two setup programs at once would write the same files: the second one
; says so and stops.
!macro ZD_SINGLE_RUN NAME
  System::Call 'kernel32::CreateMutexW(p 0, i 1, w "${NAME}") p .r0 ?e'
  Pop $1
  ${If} $1 = 183 ; ERROR_ALREADY_EXISTS
    MessageBox MB_OK|MB_ICONSTOP "$(^Name) 的安装或卸载程序已经在运行。" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
!macroend

; While the program runs from a folder, Windows keeps its files: ask the
; user to close it (a draw in progress is theirs to end), or stop before
; anything has changed.
!macro ZD_WAIT_FOR_PROGRAM FOLDER ACTION
  ${Do}
    ClearErrors
    ${IfNot} ${FileExists} "${FOLDER}\${EXE}"
      ${Break}
    ${EndIf}
    FileOpen $0 "${FOLDER}\${EXE}" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    ${If} ${Cmd} `MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "$(^Name) 正在运行。$\r$\n$\r$\n请先关闭它，然后点击“重试”；点击“取消”退出${ACTION}。" \
      /SD IDCANCEL IDCANCEL`
      SetErrorLevel 3
      Quit
    ${EndIf}
  ${Loop}
!macroend

; The install folder, and the folders made for it up to TOP, each only if
; it is empty: files the user left there stay, with the folders that hold
; them. Uses $R9.
!macro ZD_REMOVE_FOLDERS FOLDER TOP
  StrCpy $R9 "${FOLDER}"
  ${Do}
    ClearErrors
    RMDir $R9
    ${If} ${Errors}
    ${OrIf} $R9 == "${TOP}"
    ${OrIf} "${TOP}" == ""
      ${Break}
    ${EndIf}
    ${GetParent} $R9 $R9
  ${LoopUntil} $R9 == ""
!macroend

Function .onInit
  !insertmacro ZD_SINGLE_RUN "zevrin-draw-setup"
  StrCpy $CommandLineFolder $INSTDIR
  !insertmacro MULTIUSER_INIT
FunctionEnd

Var OldFolder

Section "$(^Name)" SecProgram
  SectionIn RO

  ; An earlier install, in this folder or (chosen anew) in another one: its
  ; own uninstaller takes away what it put there, so that one install and
  ; one entry remain.
  ReadRegStr $OldFolder SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $CreatedFolder SHCTX "${UNINSTALL_KEY}" "${CREATED_VALUE}"
  ${IfNot} ${FileExists} "$OldFolder\${UNINSTALLER}"
  ${OrIfNot} ${FileExists} "$OldFolder\${EXE}"
    StrCpy $OldFolder $INSTDIR
    StrCpy $CreatedFolder ""
  ${EndIf}
  !insertmacro ZD_WAIT_FOR_PROGRAM "$INSTDIR" "安装"
  !insertmacro ZD_WAIT_FOR_PROGRAM "$OldFolder" "安装"
  ${If} ${FileExists} "$OldFolder\${UNINSTALLER}"
  ${AndIf} ${FileExists} "$OldFolder\${EXE}"
    DetailPrint "卸载旧版本：$OldFolder"
    ClearErrors
    ; In place (_?=), so that it can be waited for.
    ExecWait '"$OldFolder\${UNINSTALLER}" /S /$MultiUser.InstallMode _?=$OldFolder' $0
    ${If} ${Errors}
    ${OrIf} $0 != 0
      MessageBox MB_OK|MB_ICONSTOP "无法卸载 $OldFolder 中的旧版本（错误 $0）。" /SD IDOK
      SetErrorLevel 4
      Quit
    ${EndIf}
    Delete "$OldFolder\${UNINSTALLER}"
    !insertmacro ZD_REMOVE_FOLDERS "$OldFolder" "$CreatedFolder"
  ${EndIf}

  ; The outermost folder of the path that is still missing.
  StrCpy $CreatedFolder ""
  StrCpy $0 $INSTDIR
  ${DoUntil} ${FileExists} "$0\*.*"
    StrCpy $CreatedFolder $0
    ${GetParent} $0 $0
    ${If} $0 == ""
      ${Break}
    ${EndIf}
  ${Loop}

  !insertmacro ZD_INSTALL_FILES
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  ; The shortcuts start the program in its folder.
  SetOutPath "$INSTDIR"
  CreateShortcut "$SMPROGRAMS\$(^Name).lnk" "$INSTDIR\${EXE}"

  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "$(^Name)"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${EXE},0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /$MultiUser.InstallMode /S'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} $CreatedFolder != ""
    WriteRegStr SHCTX "${UNINSTALL_KEY}" "${CREATED_VALUE}" "$CreatedFolder"
  ${EndIf}
SectionEnd

Section "桌面快捷方式" SecDesktop
  CreateShortcut "$DESKTOP\$(^Name).lnk" "$INSTDIR\${EXE}"
SectionEnd

; The size Apps & features shows: the files and the uninstaller.
Section "-size"
  SectionGetSize ${SecProgram} $0
  ${GetSize} "$INSTDIR" "/M=${UNINSTALLER} /S=0K /G=0" $1 $2 $3
  IntOp $0 $0 + $1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  !insertmacro ZD_SINGLE_RUN "zevrin-draw-uninstall"
  !insertmacro MULTIUSER_UNINIT
  ; Run again after the uninstall, or from a folder it never installed to.
  ${IfNot} ${FileExists} "$INSTDIR\${EXE}"
    MessageBox MB_OK|MB_ICONSTOP "$INSTDIR 中没有安装 $(^Name)，无需卸载。" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

Section "Uninstall"
  !insertmacro ZD_WAIT_FOR_PROGRAM "$INSTDIR" "卸载"
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $CreatedFolder SHCTX "${UNINSTALL_KEY}" "${CREATED_VALUE}"
  ${If} $0 != $INSTDIR
    StrCpy $CreatedFolder ""
  ${EndIf}

  Delete "$SMPROGRAMS\$(^Name).lnk"
  Delete "$DESKTOP\$(^Name).lnk"
  !insertmacro ZD_REMOVE_FILES
  Delete "$INSTDIR\${UNINSTALLER}"
  ; The key belongs to the install in this folder only.
  ${If} $0 == $INSTDIR
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
    ; A user's first per-user program makes the Uninstall key itself: an
    ; empty one says nothing, and goes too.
    DeleteRegKey /ifempty SHCTX "${UNINSTALL_PARENT}"
  ${EndIf}
  !insertmacro ZD_REMOVE_FOLDERS "$INSTDIR" "$CreatedFolder"
SectionEnd
