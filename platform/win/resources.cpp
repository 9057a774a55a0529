#include "win/resources.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/text.h"
#include "win/hostwin.h"
#include "win/kernel.h"

namespace {

struct ResourceEntry {
    std::string type;
    unsigned id;
    std::string data;
};

// The entries are held by pointer, so their addresses do not change as the vector grows.
struct ModuleImage {
    std::vector<std::unique_ptr<ResourceEntry>> entries;
};

// Reads a little-endian number: the bytes 2C 01 00 00 give 300. There is no range check, so the
// caller must know that four bytes follow.
uint32_t Get32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// The ".rsrc" section of an ELF file, or empty. A compiled resource image on
// its own is taken as the section, so that resources are tried without a module.
std::string ReadResourceSection(const std::wstring& path)
{
    std::ifstream f(cadhost::ToUtf8(path), std::ios::binary);
    if (!f)
        return std::string();
    char magic[8] = {};
    if (f.read(magic, sizeof magic) && std::memcmp(magic, "VRES0001", sizeof magic) == 0) {
        f.seekg(0);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // A file shorter than the magic leaves the stream in a failed state, in which seeking does not
    // work.
    f.clear();
    f.seekg(0);
    Elf64_Ehdr eh{};
    // The entry size must equal the structure's, because the section table is read straight into
    // an array of it.
    if (!f.read(reinterpret_cast<char*>(&eh), sizeof eh) || std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 ||
        eh.e_ident[EI_CLASS] != ELFCLASS64 || eh.e_shentsize != sizeof(Elf64_Shdr) || eh.e_shnum == 0 ||
        eh.e_shstrndx >= eh.e_shnum)
        return std::string();
    std::vector<Elf64_Shdr> sections(eh.e_shnum);
    f.seekg(static_cast<std::streamoff>(eh.e_shoff));
    if (!f.read(reinterpret_cast<char*>(sections.data()), static_cast<std::streamsize>(sections.size() * sizeof(Elf64_Shdr))))
        return std::string();
    const Elf64_Shdr& strtab = sections[eh.e_shstrndx];
    // Sizes come from the file, so they are capped before memory is taken: 16 MiB for the names
    // here, 256 MiB for the section below.
    if (strtab.sh_size > (1u << 24))
        return std::string();
    std::string names(strtab.sh_size, '\0');
    f.seekg(static_cast<std::streamoff>(strtab.sh_offset));
    if (!f.read(&names[0], static_cast<std::streamsize>(names.size())))
        return std::string();
    for (const auto& s : sections) {
        // The string ends in a zero of its own, so a name that starts inside it cannot be read
        // past the end.
        if (s.sh_name >= names.size() || std::strcmp(names.c_str() + s.sh_name, ".rsrc") != 0)
            continue;
        // A NOBITS section takes no room in the file, so there is nothing to read.
        if (s.sh_type == SHT_NOBITS || s.sh_size > (1u << 28))
            return std::string();
        std::string data(s.sh_size, '\0');
        f.seekg(static_cast<std::streamoff>(s.sh_offset));
        if (!f.read(&data[0], static_cast<std::streamsize>(data.size())))
            return std::string();
        return data;
    }
    return std::string();
}

std::unique_ptr<ModuleImage> ParseImage(const std::string& image)
{
    auto result = std::make_unique<ModuleImage>();
    if (image.size() < 12 || image.compare(0, 8, "VRES0001") != 0)
        return result;
    uint32_t count = Get32(image, 8);
    // Dividing keeps a huge count from overflowing: an image of 108 bytes has room for (108 - 12)
    // / 48 = 2 records.
    if (count > (image.size() - 12) / 48)
        return result;
    for (uint32_t i = 0; i < count; ++i) {
        size_t at = 12 + static_cast<size_t>(i) * 48;
        auto e = std::make_unique<ResourceEntry>();
        // A type name may fill its 32 bytes without a closing zero, hence the bounded length.
        e->type.assign(image.c_str() + at, strnlen(image.c_str() + at, 32));
        e->id = Get32(image, at + 32);
        uint32_t offset = Get32(image, at + 40), size = Get32(image, at + 44);
        // Offsets count from the start of the image. The size is compared with what is left, since
        // a sum of the two could wrap; a record that fails is skipped and the others are kept.
        if (offset > image.size() || size > image.size() - offset)
            continue;
        e->data = image.substr(offset, size);
        result->entries.push_back(std::move(e));
    }
    return result;
}

std::mutex g_imageMutex;
std::map<std::wstring, std::unique_ptr<ModuleImage>> g_images;

// Images are read once per path and kept, so that locked resource data stays valid.
const ModuleImage& ImageOf(const std::wstring& path)
{
    std::lock_guard<std::mutex> lock(g_imageMutex);
    auto& slot = g_images[path];
    // A file that could not be read leaves an empty image in the slot, so it is not tried again.
    // The reference stays valid after the unlock because slots are neither removed nor changed
    // once filled.
    if (!slot)
        slot = ParseImage(ReadResourceSection(path));
    return *slot;
}

// Numeric types get the form used in the image: RT_DIALOG, which is 5, becomes "#5".
std::string TypeKey(LPCWSTR type)
{
    if (IS_INTRESOURCE(type))
        return "#" + std::to_string(static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(type)));
    return cadhost::ToUtf8(type);
}

// If two entries share type and number, the first in the image wins.
const ResourceEntry* Find(const std::wstring& path, const std::string& type, unsigned id)
{
    for (const auto& e : ImageOf(path).entries)
        if (e->type == type && e->id == id)
            return e.get();
    return nullptr;
}

}  // namespace

namespace cadhost {
bool ReadModuleResource(const std::wstring& modulePath, const std::string& type, unsigned id, std::string& data)
{
    const ResourceEntry* e = Find(modulePath, type, id);
    if (!e)
        return false;
    data = e->data;
    return true;
}
}  // namespace cadhost

HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type)
{
    if (!IS_INTRESOURCE(name)) {
        // Named resources are not used by this platform's modules.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::wstring path = cadhost::ModulePath(module);
    const ResourceEntry* e = path.empty() ? nullptr
        : Find(path, TypeKey(type), static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    if (!e) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(e));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource)
{
    // The handle is passed on unchanged. It is no GlobalAlloc block, so it belongs with
    // LockResource and not GlobalLock.
    return resource;
}

LPVOID LockResource(HGLOBAL data)
{
    if (!data)
        return nullptr;
    // The const is dropped only to fit the Win32 signature: the bytes are the shared cached copy,
    // so callers should just read them.
    return const_cast<char*>(static_cast<ResourceEntry*>(data)->data.data());
}

DWORD SizeofResource(HMODULE, HRSRC resource)
{
    if (!resource)
        return 0;
    return static_cast<DWORD>(reinterpret_cast<ResourceEntry*>(resource)->data.size());
}
