/*
 * Provides Win32 global memory blocks and COM streams that read and write them. A table maps
 * handles to blocks, and streams share ownership of their block, so its bytes outlive the handle
 * while a stream still uses them. One mutex guards the table and the contents of the blocks, and
 * it is not recursive: code that holds it must not call the public functions that lock it. Blocks
 * made for SHCreateMemStream stay out of the table and belong to their streams alone.
 */
#include "win/stream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "win/kernel.h"

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID IID_ISequentialStream = {0x0c733a30, 0x2a1c, 0x11ce, {0xad, 0xe5, 0x00, 0xaa, 0x00, 0x44, 0x77, 0x3d}};
const IID IID_IStream = {0x0000000c, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

namespace {

// The locks count GlobalLock calls on a moveable block. A fixed block's handle is the address of
// its bytes, so these must not move while the handle is in use.
struct Block {
    std::vector<unsigned char> bytes;
    int locks = 0;
    bool fixed = false;
};

std::mutex g_globalMutex;
std::map<HGLOBAL, std::shared_ptr<Block>> g_blocks;
// Moveable handles are numbers counted up in steps of 8, the first being 0x50008. They do not
// point at the bytes; GlobalLock gives the address.
uintptr_t g_lastGlobal = 0x50000;
std::atomic<int> g_liveStreams{0};

// The caller holds g_globalMutex.
std::shared_ptr<Block> FindBlock(HGLOBAL memory)
{
    auto it = g_blocks.find(memory);
    return it == g_blocks.end() ? nullptr : it->second;
}

// Expects g_globalMutex to be held, so that CreateStreamOnHGlobal can allocate while it keeps the
// lock. Null on lack of memory.
HGLOBAL Allocate(UINT flags, size_t bytes)
{
    auto block = std::make_shared<Block>();
    try {
        // A block of size 0 still has a place of its own, so that its pointer is unique.
        block->bytes.reserve(std::max<size_t>(bytes, 1));
        // Resizing fills the bytes with zeros, whether or not the flags ask for it.
        block->bytes.resize(bytes);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->fixed = !(flags & GMEM_MOVEABLE);
    HGLOBAL handle;
    if (block->fixed) {
        handle = block->bytes.data();
    } else {
        g_lastGlobal += 8;
        handle = reinterpret_cast<HGLOBAL>(g_lastGlobal);
    }
    g_blocks[handle] = std::move(block);
    return handle;
}

// A stream with its own position over a shared block. It starts with one reference, which belongs
// to whoever created it, and deletes itself on the last Release; the private destructor keeps
// others from deleting it or putting it on the stack.
class CMemoryStream final : public IStream {
public:
    CMemoryStream(std::shared_ptr<Block> block, HGLOBAL handle, bool deleteOnRelease)
        : m_block(std::move(block)), m_handle(handle), m_deleteOnRelease(deleteOnRelease)
    {
        ++g_liveStreams;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_ISequentialStream || riid == IID_IStream) {
            *object = static_cast<IStream*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0) {
            // GlobalFree takes g_globalMutex, so the last Release must not happen while that is
            // held. It drops the table's share of the block; a clone keeps the bytes alive through
            // its own.
            if (m_deleteOnRelease && m_handle)
                GlobalFree(m_handle);
            --g_liveStreams;
            delete this;
        }
        // The count was copied to a local because the object may be gone by now.
        return left;
    }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override
    {
        if (!buffer && size)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(g_globalMutex);
        const size_t total = m_block->bytes.size();
        // Seek allows a position past the end, where nothing is read. With 10 bytes and the
        // position at 8, a request for 4 copies 2 and returns S_FALSE.
        const size_t count = m_position >= total ? 0 : std::min<size_t>(size, total - size_t(m_position));
        if (count)
            std::memcpy(buffer, m_block->bytes.data() + m_position, count);
        m_position += count;
        if (read)
            *read = static_cast<ULONG>(count);
        return count < size ? S_FALSE : S_OK;
    }
    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) override
    {
        if (written)
            *written = 0;
        if (!buffer && size)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(g_globalMutex);
        // Writing past the end grows the block, and the gap is filled with zeros: 4 bytes written
        // at position 20 of a 10-byte block make it 24 long, with zeros from 10 to 19. If it
        // cannot grow, nothing is written and the position stays.
        const uint64_t end = m_position + size;
        if (end > m_block->bytes.size() && !Grow(end))
            return STG_E_MEDIUMFULL;
        if (size)
            std::memcpy(m_block->bytes.data() + m_position, buffer, size);
        m_position = end;
        if (written)
            *written = size;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override
    {
        std::lock_guard<std::mutex> lock(g_globalMutex);
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<int64_t>(m_position); break;
        case STREAM_SEEK_END: base = static_cast<int64_t>(m_block->bytes.size()); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // The base is not negative, so only a forward move can overflow and only a backward one
        // can end before the start. Both are refused with the position unchanged; a place past the
        // end is allowed.
        if ((move.QuadPart < 0 && base + move.QuadPart < 0) ||
            (move.QuadPart > 0 && base > INT64_MAX - move.QuadPart))
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<uint64_t>(base + move.QuadPart);
        if (position)
            position->QuadPart = m_position;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override
    {
        std::lock_guard<std::mutex> lock(g_globalMutex);
        // Shrinking is allowed even for a locked or fixed block, because a vector that gets
        // shorter leaves its bytes where they are. The position is not adjusted and may then lie
        // past the end.
        if (size.QuadPart > m_block->bytes.size())
            return Grow(size.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
        m_block->bytes.resize(size_t(size.QuadPart));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                     ULARGE_INTEGER* written) override
    {
        if (!target)
            return STG_E_INVALIDPOINTER;
        std::vector<unsigned char> chunk;
        {
            // The bytes are copied out under the lock and written after it is released: the target
            // may be a stream of this class, whose Write takes the same mutex.
            std::lock_guard<std::mutex> lock(g_globalMutex);
            const size_t total = m_block->bytes.size();
            const size_t count =
                m_position >= total ? 0 : size_t(std::min<uint64_t>(size.QuadPart, total - m_position));
            chunk.assign(m_block->bytes.begin() + ptrdiff_t(m_position),
                         m_block->bytes.begin() + ptrdiff_t(m_position + count));
            // The position moves on by what was read, even if the target then takes less.
            m_position += count;
        }
        ULONG done = 0;
        const HRESULT result = target->Write(chunk.data(), static_cast<ULONG>(chunk.size()), &done);
        if (read)
            read->QuadPart = chunk.size();
        if (written)
            written->QuadPart = done;
        return result;
    }
    // Writes go straight to the block, so there is nothing to commit.
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override
    {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD) override
    {
        if (!stat)
            return STG_E_INVALIDPOINTER;
        std::lock_guard<std::mutex> lock(g_globalMutex);
        *stat = STATSTG{};
        // The other fields stay zero, so there is no name for the caller to free.
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = m_block->bytes.size();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override
    {
        if (!clone)
            return STG_E_INVALIDPOINTER;
        // The clone shares the bytes, so a write through one stream shows in the other, but each
        // has its own position. It gets no handle, so it does not free the block's handle and
        // GetHGlobalFromStream refuses it.
        auto* copy = new CMemoryStream(m_block, nullptr, false);
        copy->m_position = m_position;
        *clone = copy;
        return S_OK;
    }

    HGLOBAL Handle() const { return m_handle; }

private:
    ~CMemoryStream() = default;

    // Growing moves the bytes, which a locked or fixed block must not do.
    bool Grow(uint64_t size)
    {
        // Blocks may grow to 2 GiB at most. Callers hold g_globalMutex.
        if (m_block->locks > 0 || m_block->fixed || size > (uint64_t(1) << 31))
            return false;
        try {
            m_block->bytes.resize(size_t(size));
        } catch (const std::bad_alloc&) {
            return false;
        }
        return true;
    }

    std::shared_ptr<Block> m_block;
    HGLOBAL m_handle;
    bool m_deleteOnRelease;
    uint64_t m_position = 0;
    std::atomic<ULONG> m_references{1};
};

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, size_t bytes)
{
    std::lock_guard<std::mutex> lock(g_globalMutex);
    return Allocate(flags, bytes);
}

LPVOID GlobalLock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(g_globalMutex);
    std::shared_ptr<Block> block = FindBlock(memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A fixed block is not counted, as its bytes stay in place anyway.
    if (!block->fixed)
        ++block->locks;
    return block->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(g_globalMutex);
    std::shared_ptr<Block> block = FindBlock(memory);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (block->locks == 0) {
        SetLastError(158);  // ERROR_NOT_LOCKED
        return FALSE;
    }
    --block->locks;
    // FALSE means both failure and the last unlock, so the error code tells them apart. After two
    // locks, the first unlock gives TRUE, the second FALSE with ERROR_SUCCESS, and a third FALSE
    // with 158.
    SetLastError(ERROR_SUCCESS);
    return block->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalFree(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(g_globalMutex);
    auto it = g_blocks.find(memory);
    if (!memory || it == g_blocks.end()) {
        if (memory)
            SetLastError(ERROR_INVALID_HANDLE);
        // As in Win32, the handle comes back on failure and null on success; freeing null does
        // nothing and also returns null.
        return memory;
    }
    g_blocks.erase(it);
    return nullptr;
}

size_t GlobalSize(HGLOBAL memory)
{
    std::lock_guard<std::mutex> lock(g_globalMutex);
    std::shared_ptr<Block> block = FindBlock(memory);
    // Zero stands both for an unknown handle and for an empty block.
    return block ? block->bytes.size() : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, size_t bytes, UINT)
{
    std::lock_guard<std::mutex> lock(g_globalMutex);
    std::shared_ptr<Block> block = FindBlock(memory);
    // A new size may move the bytes, so fixed and locked blocks are refused. The handle stays the
    // same, but addresses from earlier locks no longer hold.
    if (!block || block->fixed || block->locks > 0) {
        SetLastError(block ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    try {
        block->bytes.resize(bytes);
    } catch (const std::bad_alloc&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return memory;
}

HRESULT CreateStreamOnHGlobal(HGLOBAL memory, BOOL deleteOnRelease, LPSTREAM* stream)
{
    if (!stream)
        return E_INVALIDARG;
    *stream = nullptr;
    std::lock_guard<std::mutex> lock(g_globalMutex);
    // Without a block the stream gets an empty one that can grow. If deleteOnRelease is false, the
    // caller has to fetch the handle with GetHGlobalFromStream and free it.
    if (!memory) {
        memory = Allocate(GMEM_MOVEABLE, 0);
        if (!memory)
            return E_OUTOFMEMORY;
    }
    std::shared_ptr<Block> block = FindBlock(memory);
    if (!block)
        return E_INVALIDARG;
    *stream = new CMemoryStream(std::move(block), memory, deleteOnRelease != FALSE);
    return S_OK;
}

HRESULT GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* memory)
{
    if (!memory)
        return E_INVALIDARG;
    *memory = nullptr;
    // Null and streams of other classes fail the cast; clones and streams from SHCreateMemStream
    // have no handle.
    auto* own = dynamic_cast<CMemoryStream*>(stream);
    if (!own || !own->Handle())
        return E_INVALIDARG;
    *memory = own->Handle();
    return S_OK;
}

IStream* SHCreateMemStream(const BYTE* data, UINT size)
{
    // The block is not entered in the table, so it has no handle, is not counted by
    // LiveGlobalBlocks, and goes away with its last stream. Null data or size 0 gives an empty
    // stream.
    auto block = std::make_shared<Block>();
    try {
        if (data && size)
            block->bytes.assign(data, data + size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return new CMemoryStream(std::move(block), nullptr, false);
}

namespace cadhost {

int LiveGlobalBlocks()
{
    std::lock_guard<std::mutex> lock(g_globalMutex);
    return static_cast<int>(g_blocks.size());
}

// Clones count too, since the constructor adds one and the last Release takes it away.
int LiveStreams() { return g_liveStreams.load(); }

}  // namespace cadhost
