#include "engine/folder_entries.h"

#include <cstddef>
#include <cwchar>

#include "base/bounded_copy.h"
#include "base/handles.h"
#include "engine/handle_paths.h"
#include "engine/nt_file_calls.h"

namespace {

constexpr ULONG kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// Others may read and write inside a folder the job works in, never rename or delete it.
constexpr ULONG kShareButDelete = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr ULONG kAsItself = FILE_OPEN_REPARSE_POINT | FILE_SYNCHRONOUS_IO_NONALERT;
constexpr ACCESS_MASK kFolderAccess =
    FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE;

bool IsFolderHandle(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info = {};
    return GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info) &&
           (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

DWORD LinkCount(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION info = {};
    return GetFileInformationByHandle(file, &info) ? info.nNumberOfLinks : 0;
}

// A folder in place that is a link opened as itself (a junction or directory link on Windows):
// deleted as the link, then made afresh once.
HANDLE MakeFolderAfresh(HANDLE folder, const wchar_t* name, size_t nameLength, HANDLE link, DWORD& error) {
    ScopedHandle owned(link);
    if (!DeleteByHandle(owned.Get())) {
        error = ERROR_CANT_RESOLVE_FILENAME;
        return INVALID_HANDLE_VALUE;
    }
    owned.Close();
    const EntryRequest make = {kFolderAccess, kShareButDelete, FILE_CREATE, FILE_DIRECTORY_FILE | kAsItself};
    return OpenEntry(folder, name, nameLength, make, error);
}

}  // namespace

size_t FolderPartLength(const wchar_t* path, size_t length) {
    size_t part = 0;
    for (size_t i = 0; i < length; ++i)
        if (IsPathSeparator(path[i])) part = i + 1;
    return part;
}

HANDLE OpenEntry(HANDLE folder, const wchar_t* name, size_t nameLength, const EntryRequest& request, DWORD& error,
                 bool* created) {
    const NtFileCalls nt = NativeFileCalls();
    if (!nt.createFile || !nt.statusToError || nameLength == 0 || nameLength * sizeof(wchar_t) > 0xFFFE) {
        error = ERROR_PROC_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    UNICODE_STRING objectName;
    objectName.Length = USHORT(nameLength * sizeof(wchar_t));
    objectName.MaximumLength = objectName.Length;
    objectName.Buffer = const_cast<wchar_t*>(name);
    OBJECT_ATTRIBUTES attributes;
    InitializeObjectAttributes(&attributes, &objectName, OBJ_CASE_INSENSITIVE, folder, nullptr);
    IO_STATUS_BLOCK status = {};
    HANDLE handle = INVALID_HANDLE_VALUE;
    const NTSTATUS result =
        nt.createFile(&handle, request.access | SYNCHRONIZE, &attributes, &status, nullptr, FILE_ATTRIBUTE_NORMAL,
                      request.share, request.disposition, request.options | FILE_SYNCHRONOUS_IO_NONALERT, nullptr, 0);
    if (result < 0) {
        error = nt.statusToError(result);
        return INVALID_HANDLE_VALUE;
    }
    if (created) *created = status.Information == FILE_CREATED;
    error = ERROR_SUCCESS;
    return handle;
}

bool PlaceOf(HANDLE folder, FolderPlace& place) {
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(folder, &info) || !VolumePathOf(folder, place.path, kLongPathUnits)) return false;
    place.volume = info.dwVolumeSerialNumber;
    return true;
}

bool LiesInFolder(HANDLE folder, HANDLE entry, const wchar_t* name, size_t nameLength) {
    // Large: on the heap, not on the stack of a thread that walks a tree.
    auto* place = static_cast<FolderPlace*>(HeapAlloc(GetProcessHeap(), 0, sizeof(FolderPlace)));
    if (!place) return false;
    const bool lies = PlaceOf(folder, *place) && LiesAt(*place, entry, name, nameLength);
    HeapFree(GetProcessHeap(), 0, place);
    return lies;
}

bool LiesAt(FolderPlace& folder, HANDLE entry, const wchar_t* name, size_t nameLength) {
    wchar_t* actual = folder.entryPath;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(entry, &info) || info.dwVolumeSerialNumber != folder.volume ||
        !VolumePathOf(entry, actual, kLongPathUnits)) {
        return false;
    }
    size_t folderLength = wcslen(folder.path);
    while (folderLength > 0 && folder.path[folderLength - 1] == L'\\') --folderLength;  // the root is "\"
    const size_t actualLength = wcslen(actual);
    if (actualLength != folderLength + 1 + nameLength || actual[folderLength] != L'\\') return false;
    return CompareStringOrdinal(actual, int(folderLength), folder.path, int(folderLength), TRUE) == CSTR_EQUAL &&
           CompareStringOrdinal(actual + folderLength + 1, int(nameLength), name, int(nameLength), TRUE) == CSTR_EQUAL;
}

HANDLE OpenOrMakeFolder(HANDLE folder, const wchar_t* name, size_t nameLength, bool make, DWORD& error) {
    const ULONG disposition = make ? FILE_OPEN_IF : FILE_OPEN;
    const EntryRequest open = {kFolderAccess | DELETE, kShareButDelete, disposition, FILE_DIRECTORY_FILE | kAsItself};
    bool created = false;
    HANDLE child = OpenEntry(folder, name, nameLength, open, error, &created);
    if (child == INVALID_HANDLE_VALUE && error == ERROR_ACCESS_DENIED) {
        // Without the right to delete the folder itself, it may still be written into.
        const EntryRequest plain = {kFolderAccess, kShareButDelete, disposition, FILE_DIRECTORY_FILE | kAsItself};
        child = OpenEntry(folder, name, nameLength, plain, error, &created);
    }
    if (child == INVALID_HANDLE_VALUE) {
        if (error == ERROR_DIRECTORY) error = ERROR_ALREADY_EXISTS;  // a file has the name
        return child;
    }
    if (created) return child;  // made just now through the held folder: nothing else is there
    ScopedHandle owned(child);
    const bool inPlace = LiesInFolder(folder, owned.Get(), name, nameLength);
    if (inPlace && !IsLink(owned.Get()) && IsFolderHandle(owned.Get())) return owned.Release();
    if (inPlace && IsLink(owned.Get())) return MakeFolderAfresh(folder, name, nameLength, owned.Release(), error);
    error = ERROR_CANT_RESOLVE_FILENAME;
    return INVALID_HANDLE_VALUE;
}

HANDLE CreateFileInFolder(HANDLE folder, const wchar_t* name, size_t nameLength, DWORD& error) {
    const ULONG fileOptions = FILE_NON_DIRECTORY_FILE | kAsItself;
    const EntryRequest fresh = {GENERIC_WRITE, 0, FILE_CREATE, fileOptions};
    HANDLE file = OpenEntry(folder, name, nameLength, fresh, error);
    if (file != INVALID_HANDLE_VALUE || (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)) return file;

    // Something is there: opened as itself, without sharing, so nobody changes it meanwhile.
    const EntryRequest existing = {GENERIC_WRITE | DELETE | FILE_READ_ATTRIBUTES, 0, FILE_OPEN, fileOptions};
    ScopedHandle old(OpenEntry(folder, name, nameLength, existing, error));
    if (!old.IsValid()) return INVALID_HANDLE_VALUE;
    if (!LiesInFolder(folder, old.Get(), name, nameLength)) {
        error = ERROR_CANT_RESOLVE_FILENAME;  // Wine opened a Unix link as its target
        return INVALID_HANDLE_VALUE;
    }
    if (!IsLink(old.Get()) && LinkCount(old.Get()) == 1) {
        FILE_END_OF_FILE_INFO end = {};
        if (SetFileInformationByHandle(old.Get(), FileEndOfFileInfo, &end, sizeof end)) return old.Release();
        error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    // A link, or a file with other names elsewhere: only this name goes, and a new file takes it.
    if (!DeleteByHandle(old.Get())) {
        error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    old.Close();
    return OpenEntry(folder, name, nameLength, fresh, error);
}

bool DeleteFileInFolder(HANDLE folder, const wchar_t* name, size_t nameLength) {
    const EntryRequest request = {DELETE | FILE_READ_ATTRIBUTES, kShareAll, FILE_OPEN,
                                  FILE_NON_DIRECTORY_FILE | kAsItself};
    DWORD error = 0;
    ScopedHandle file(OpenEntry(folder, name, nameLength, request, error));
    return file.IsValid() && LiesInFolder(folder, file.Get(), name, nameLength) && DeleteByHandle(file.Get());
}

bool DeleteByHandle(HANDLE handle) {
    FILE_DISPOSITION_INFO disposition = {TRUE};
    return SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

namespace {

// One rename of an open entry to name, relative to folder, or a full name when folder is null.
DWORD Rename(HANDLE entry, HANDLE folder, const wchar_t* name, size_t nameLength) {
    const NtFileCalls nt = NativeFileCalls();
    if (!nt.setInformation || !nt.statusToError) return ERROR_PROC_NOT_FOUND;
    constexpr size_t kMaxNameUnits = kLongPathUnits;
    if (nameLength == 0 || nameLength >= kMaxNameUnits) return ERROR_FILENAME_EXCED_RANGE;
    const size_t bytes = sizeof(FILE_RENAME_INFO) + nameLength * sizeof(wchar_t);
    auto* rename = static_cast<FILE_RENAME_INFO*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, bytes));
    if (!rename) return ERROR_NOT_ENOUGH_MEMORY;
    rename->RootDirectory = folder;
    rename->FileNameLength = DWORD(nameLength * sizeof(wchar_t));
    wmemcpy(rename->FileName, name, nameLength);
    IO_STATUS_BLOCK status = {};
    const NTSTATUS result = nt.setInformation(entry, &status, rename, ULONG(bytes), kFileRenameInformation);
    HeapFree(GetProcessHeap(), 0, rename);
    return result >= 0 ? DWORD(ERROR_SUCCESS) : DWORD(nt.statusToError(result));
}

}  // namespace

DWORD MoveEntryInto(HANDLE entry, HANDLE folder, const wchar_t* name, size_t nameLength) {
    const DWORD error = Rename(entry, folder, name, nameLength);
    if (error != ERROR_INVALID_PARAMETER) return error;
    // Wine's 32-bit bridge refuses a name relative to a folder's handle: the folder's own final
    // path is used instead. It is held open without delete sharing by the caller, so that path
    // names it until the rename is done.
    auto* full = static_cast<wchar_t*>(HeapAlloc(GetProcessHeap(), 0, kLongPathUnits * sizeof(wchar_t)));
    if (!full) return error;
    DWORD result = error;
    wchar_t* path = full + 4;  // room for "\??\" in place of "\\?\"
    if (FinalPathOf(folder, path, kLongPathUnits - 8)) {
        const wchar_t* plain = path;
        if (wcsncmp(path, L"\\\\?\\", 4) == 0) plain = path + 4;
        size_t length = wcslen(plain);
        if (length + nameLength + 6 < kLongPathUnits - 8) {
            wchar_t* at = full;
            wmemcpy(at, L"\\??\\", 4);
            wmemmove(at + 4, plain, length + 1);
            length += 4;
            if (at[length - 1] != L'\\') at[length++] = L'\\';
            wmemcpy(at + length, name, nameLength);
            length += nameLength;
            result = Rename(entry, nullptr, at, length);
        }
    }
    HeapFree(GetProcessHeap(), 0, full);
    return result;
}

HANDLE OpenFoldersOf(HANDLE folder, const wchar_t* relative, bool make, size_t& nameStart, size_t& failedEnd,
                     DWORD& error) {
    HANDLE current = INVALID_HANDLE_VALUE;
    if (!DuplicateHandle(GetCurrentProcess(), folder, GetCurrentProcess(), &current, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        error = GetLastError();
        return INVALID_HANDLE_VALUE;
    }
    ScopedHandle at(current);
    size_t start = 0;
    for (size_t i = 0; relative[i] != L'\0'; ++i) {
        if (!IsPathSeparator(relative[i])) continue;
        if (i > start) {
            HANDLE child = OpenOrMakeFolder(at.Get(), relative + start, i - start, make, error);
            if (child == INVALID_HANDLE_VALUE) {
                failedEnd = i;
                return child;
            }
            at.Reset(child);
        }
        start = i + 1;
    }
    nameStart = start;
    error = ERROR_SUCCESS;
    return at.Release();
}
