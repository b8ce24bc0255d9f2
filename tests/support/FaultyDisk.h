#pragma once

// A disk that fails on request, for tests of the preference store: the library's default file
// layer, wrapped and made the default while the FaultyDisk lives, so that every database opened
// meanwhile goes through it. Nothing is failed until a test asks for a fault.
#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testing_support {

class FaultyDisk {
public:
    enum class Fault {
        None,
        // No byte more fits: writes that would grow a file and a log index that would grow fail,
        // as on a full file system; what already has room is still written.
        Full,
        // Database files opened from now on open read-only, as a file the user may not write.
        ReadOnly,
        // Writes fail with an I/O error.
        WriteError,
        // Syncs fail with an I/O error: the bytes may be written but are never made durable.
        SyncError,
    };

    FaultyDisk() {
        m_real = sqlite3_vfs_find(nullptr);
        m_vfs = *m_real;
        m_vfs.zName = "faulty-disk";
        m_vfs.pAppData = this;
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
        m_vfs.xOpen = &FaultyDisk::Open;
        m_vfs.xGetLastError = &FaultyDisk::GetLastError;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_real, 1);
    }
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    // The fault from now on; the first skipCalls operations it applies to still pass, and after
    // failCalls failures (when not negative) the disk is well again.
    void Set(Fault fault, int skipCalls = 0, int failCalls = -1) {
        m_fault = fault;
        m_skipCalls = skipCalls;
        m_failCalls = failCalls;
        m_systemError = 0;
    }
    // Operations failed so far.
    int FailedCalls() const { return m_failedCalls; }

private:
    struct File {
        sqlite3_file base;
        FaultyDisk* disk;
        const char* name;  // the library keeps it alive while the file is open
        sqlite3_file* Real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    // True when this call of the current fault is to fail; records the system's error for it.
    bool Fails(Fault fault, int systemError) {
        if (m_fault != fault || m_failCalls == 0) return false;
        if (m_skipCalls > 0) {
            --m_skipCalls;
            return false;
        }
        if (m_failCalls > 0) --m_failCalls;
        ++m_failedCalls;
        m_systemError = systemError;
        errno = systemError;
        return true;
    }

    static bool Grows(sqlite3_file* real, sqlite3_int64 end) {
        sqlite3_int64 size = 0;
        return real->pMethods->xFileSize(real, &size) != SQLITE_OK || end > size;
    }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        File* own = Of(file);
        own->disk = disk;
        own->name = name;
        if (disk->m_fault == Fault::ReadOnly && (flags & SQLITE_OPEN_MAIN_DB) != 0) {
            // What the library does itself when the file's permissions refuse writing.
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int result = disk->m_real->xOpen(disk->m_real, name, own->Real(), flags, outFlags);
        own->base.pMethods = own->Real()->pMethods != nullptr ? &kMethods : nullptr;
        return result;
    }

    static int GetLastError(sqlite3_vfs* vfs, int size, char* text) {
        auto* disk = static_cast<FaultyDisk*>(vfs->pAppData);
        if (disk->m_systemError != 0) return disk->m_systemError;
        return disk->m_real->xGetLastError ? disk->m_real->xGetLastError(disk->m_real, size, text) : 0;
    }

    static int Close(sqlite3_file* file) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xClose(real);
    }
    static int Read(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xRead(real, buffer, amount, offset);
    }
    static int Write(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset) {
        File* own = Of(file);
        sqlite3_file* real = own->Real();
        if (own->disk->m_fault == Fault::Full && Grows(real, offset + amount) && own->disk->Fails(Fault::Full, ENOSPC)) {
            return SQLITE_FULL;
        }
        if (own->disk->Fails(Fault::WriteError, EIO)) return SQLITE_IOERR_WRITE;
        return real->pMethods->xWrite(real, buffer, amount, offset);
    }
    static int Truncate(sqlite3_file* file, sqlite3_int64 size) {
        File* own = Of(file);
        sqlite3_file* real = own->Real();
        if (own->disk->m_fault == Fault::Full && Grows(real, size) && own->disk->Fails(Fault::Full, ENOSPC)) {
            return SQLITE_IOERR_TRUNCATE;
        }
        return real->pMethods->xTruncate(real, size);
    }
    static int Sync(sqlite3_file* file, int flags) {
        File* own = Of(file);
        if (own->disk->Fails(Fault::SyncError, EIO)) return SQLITE_IOERR_FSYNC;
        return own->Real()->pMethods->xSync(own->Real(), flags);
    }
    static int FileSize(sqlite3_file* file, sqlite3_int64* size) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xFileSize(real, size);
    }
    static int Lock(sqlite3_file* file, int level) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xLock(real, level);
    }
    static int Unlock(sqlite3_file* file, int level) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xUnlock(real, level);
    }
    static int CheckReservedLock(sqlite3_file* file, int* out) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xCheckReservedLock(real, out);
    }
    static int FileControl(sqlite3_file* file, int op, void* argument) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xFileControl(real, op, argument);
    }
    static int SectorSize(sqlite3_file* file) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xSectorSize(real);
    }
    static int DeviceCharacteristics(sqlite3_file* file) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xDeviceCharacteristics(real);
    }
    // The log's index grows a region at a time in the file beside the database.
    static int ShmMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** memory) {
        File* own = Of(file);
        sqlite3_file* real = own->Real();
        if (own->disk->m_fault == Fault::Full && extend != 0) {
            struct stat index {};
            const std::string indexFile = std::string(own->name) + "-shm";
            const bool grows = stat(indexFile.c_str(), &index) != 0 ||
                               index.st_size < static_cast<off_t>(region + 1) * regionSize;
            if (grows && own->disk->Fails(Fault::Full, ENOSPC)) return SQLITE_IOERR_SHMSIZE;
        }
        return real->pMethods->xShmMap(real, region, regionSize, extend, memory);
    }
    static int ShmLock(sqlite3_file* file, int offset, int count, int flags) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xShmLock(real, offset, count, flags);
    }
    static void ShmBarrier(sqlite3_file* file) {
        sqlite3_file* real = Of(file)->Real();
        real->pMethods->xShmBarrier(real);
    }
    static int ShmUnmap(sqlite3_file* file, int deleteFlag) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xShmUnmap(real, deleteFlag);
    }
    static int Fetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xFetch(real, offset, amount, pointer);
    }
    static int Unfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer) {
        sqlite3_file* real = Of(file)->Real();
        return real->pMethods->xUnfetch(real, offset, pointer);
    }

    static constexpr sqlite3_io_methods kMethods = {
        3,        Close,     Read,   Write,    Truncate, Sync,       FileSize, Lock,    Unlock,
        CheckReservedLock, FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier,
        ShmUnmap, Fetch,     Unfetch};

    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
    Fault m_fault = Fault::None;
    int m_skipCalls = 0;
    int m_failCalls = -1;
    int m_failedCalls = 0;
    int m_systemError = 0;
};

}  // namespace testing_support
