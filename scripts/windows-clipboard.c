/* The check's view of the Windows clipboard under wine, as a Windows
 * program sees it (wine turns CR LF into LF on its way to X):
 *   windows-clipboard.exe           prints the text on it as UTF-8, as is
 *   windows-clipboard.exe --empty   empties it
 * Exits 1 when there is no text, 2 when the clipboard cannot be opened. */
#include <windows.h>

#include <stdlib.h>
#include <wchar.h>

static BOOL openClipboard(void)
{
    /* Another program may hold it for a moment. */
    for (int i = 0; i < 50; ++i) {
        if (OpenClipboard(NULL))
            return TRUE;
        Sleep(100);
    }
    return FALSE;
}

int wmain(int argc, wchar_t **argv)
{
    if (!openClipboard())
        return 2;
    if (argc > 1 && wcscmp(argv[1], L"--empty") == 0) {
        const BOOL emptied = EmptyClipboard();
        CloseClipboard();
        return emptied ? 0 : 2;
    }
    int status = 1;
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t *const text = data ? GlobalLock(data) : NULL;
    if (text) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, NULL, 0, NULL, NULL);
        char *const bytes = size > 0 ? malloc(size) : NULL;
        if (bytes && WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes, size, NULL, NULL) == size) {
            DWORD written = 0;
            WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, size - 1, &written, NULL);
            status = 0;
        }
        free(bytes);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return status;
}
