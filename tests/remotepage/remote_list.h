/* A list view (SysListView32) of another process, read and driven the way a
 * user's tool would. The list view messages carry pointers to LVITEM
 * records, and the system does not carry those across processes (neither
 * Windows nor Wine marshals LVM_* messages): the record and its text buffer
 * are placed in the other process with VirtualAllocEx, filled with
 * WriteProcessMemory and read back with ReadProcessMemory around a
 * SendMessageTimeout. */
#ifndef MIRABEAM_TEST_REMOTEPAGE_REMOTE_LIST_H
#define MIRABEAM_TEST_REMOTEPAGE_REMOTE_LIST_H

#include <windows.h>
#include <string>
#include <vector>

class RemoteList {
public:
    explicit RemoteList(HWND list);
    ~RemoteList();
    RemoteList(const RemoteList &) = delete;
    RemoteList &operator=(const RemoteList &) = delete;

    /* False when the other process's memory cannot be reached. */
    bool ready() const { return memory_ != 0; }
    int rows() const;
    std::string text(int row, int column) const;
    /* Every row's text of one column. */
    std::vector<std::string> column(int column) const;
    int columnWidth(int column) const;
    /* Selects and focuses row alone, as a click on it does; -1 selects none. */
    bool select(int row) const;
    /* Index of the first selected row, -1 for none. */
    int selected() const;

private:
    LRESULT send(UINT message, WPARAM wparam, LPARAM lparam) const;
    HWND list_;
    HANDLE process_;
    char *memory_;  /* address in the other process */
};

#endif
