# Sourced by the scripts that boot a Wine prefix. Gives the prefix the
# Windows version named in MIRABEAM_WINVER (win98, win95, win2k, ...), once
# wineboot has made it; unset leaves Wine's NT default. AppDefaults entries
# of single executables still win over it.
wine_version_apply() {
    [ -n "${MIRABEAM_WINVER:-}" ] || return 0
    case $MIRABEAM_WINVER in
        win95|win98|winme|nt40|win2k|winxp|win2003|vista|win7|win8|win81|win10) ;;
        *) echo "MIRABEAM_WINVER: unknown Windows version '$MIRABEAM_WINVER'" >&2; return 1 ;;
    esac
    wine reg add 'HKCU\Software\Wine' /v Version /d "$MIRABEAM_WINVER" /f >/dev/null 2>&1 || {
        echo "could not set the prefix's Windows version to $MIRABEAM_WINVER" >&2
        return 1
    }
}
