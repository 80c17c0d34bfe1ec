/*
 * Drives a list view in another process through one block of memory that the constructor allocates
 * there and the destructor frees. text() and select() write an item record at its start and send
 * the block's address; text() then reads the characters back. rows(), columnWidth() and selected()
 * pass only numbers, so they need no block. Calls on one object share the block and must not
 * overlap.
 */
#include "tests/remotepage/remote_list.h"

#include <commctrl.h>

namespace {
// The record must fit below TEXT_OFFSET; the text then ends at 256 + 1024 = 1280, inside the
// block.
enum { REMOTE_BLOCK = 4096, TEXT_OFFSET = 256, TEXT_SIZE = 1024 };
}

RemoteList::RemoteList(HWND list) : list_(list), process_(0), memory_(0)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(list, &pid);
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    if (process_)
        memory_ = (char *)VirtualAllocEx(process_, 0, REMOTE_BLOCK, MEM_COMMIT | MEM_RESERVE,
                                         PAGE_READWRITE);
}

RemoteList::~RemoteList()
{
    // Freed before the handle is closed, because VirtualFreeEx needs it.
    if (memory_)
        VirtualFreeEx(process_, memory_, 0, MEM_RELEASE);
    if (process_)
        CloseHandle(process_);
}

LRESULT RemoteList::send(UINT message, WPARAM wparam, LPARAM lparam) const
{
    DWORD_PTR result = 0;
    // A timeout gives -1, which rows() passes on, so column() then returns an empty vector.
    if (!SendMessageTimeoutA(list_, message, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result))
        return -1;
    return (LRESULT)result;
}

int RemoteList::rows() const { return (int)send(LVM_GETITEMCOUNT, 0, 0); }

std::string RemoteList::text(int row, int column) const
{
    if (!memory_)
        return "(unreadable)";
    LVITEMA item;
    ZeroMemory(&item, sizeof item);
    item.mask = LVIF_TEXT;
    item.iItem = row;
    item.iSubItem = column;
    item.pszText = memory_ + TEXT_OFFSET;
    item.cchTextMax = TEXT_SIZE;
    char text[TEXT_SIZE + 1] = "";
    SIZE_T done = 0;
    // The single zero byte empties the buffer, so a failed message can't return the previous
    // cell's text.
    if (!WriteProcessMemory(process_, memory_, &item, sizeof item, &done) ||
        !WriteProcessMemory(process_, memory_ + TEXT_OFFSET, text, 1, &done))
        return "(unwritable)";
    send(LVM_GETITEMTEXTA, (WPARAM)row, (LPARAM)memory_);
    if (!ReadProcessMemory(process_, memory_ + TEXT_OFFSET, text, TEXT_SIZE, &done))
        return "(unreadable)";
    text[TEXT_SIZE] = 0;
    return text;
}

std::vector<std::string> RemoteList::column(int column) const
{
    std::vector<std::string> texts;
    for (int row = 0, n = rows(); row < n; ++row)
        texts.push_back(text(row, column));
    return texts;
}

int RemoteList::columnWidth(int column) const
{
    return (int)send(LVM_GETCOLUMNWIDTH, (WPARAM)column, 0);
}

bool RemoteList::select(int row) const
{
    if (!memory_)
        return false;
    LVITEMA item;
    ZeroMemory(&item, sizeof item);
    SIZE_T done = 0;
    /* Clear every row first, then take the one asked for. */
    item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    item.state = 0;
    if (!WriteProcessMemory(process_, memory_, &item, sizeof item, &done))
        return false;
    // Index -1 applies the state to every row.
    send(LVM_SETITEMSTATE, (WPARAM)-1, (LPARAM)memory_);
    if (row < 0)
        return true;
    item.state = LVIS_SELECTED | LVIS_FOCUSED;
    if (!WriteProcessMemory(process_, memory_, &item, sizeof item, &done))
        return false;
    return send(LVM_SETITEMSTATE, (WPARAM)row, (LPARAM)memory_) == TRUE;
}

int RemoteList::selected() const
{
    // Starting at -1 includes row 0 in the search.
    return (int)send(LVM_GETNEXTITEM, (WPARAM)-1, LVNI_SELECTED);
}
