// The credential store's files: a JSON object of sealed values, and the key that seals them.
#include "engine/services/SecureStore.h"

#include "engine/base/Crypto.h"
#include "engine/base/Log.h"
#include "engine/io/DataFolder.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// Keeps named credentials in one JSON file, each value encrypted on its own with AES-256-GCM under
// a random key held in a second file. Set fetches or creates the key, seals the value and rewrites
// the whole file; Get reads the entry and opens it, and never creates a key. Get, Set, Delete and
// DeleteAll hold one shared lock from start to end, so their read, change and write steps do not
// mix between threads. The helpers take no lock themselves.
constexpr std::size_t KEY_BYTES = 32;
// This is the default IV length of GCM in OpenSSL, which is why neither Seal nor Open sets one.
constexpr std::size_t IV_BYTES = 12;
constexpr std::size_t TAG_BYTES = 16;

std::mutex& StoreLock() {
    // The mutex is not recursive: a method that holds it must not call another that takes it.
    static std::mutex lock;
    return lock;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // None means the file could not be opened; an empty file gives an empty string.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces `path` whole with a file only the owner may read and write.
bool WritePrivate(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // swaps the file in one step.
    const std::filesystem::path temporary = path.string() + ".tmp";
    ::unlink(temporary.c_str());
    // The mode 0600 takes effect only when the file is created, so a leftover is unlinked first
    // and O_EXCL insists on a new one.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("secure store: cannot create " + temporary.filename().string() + ": " +
                   std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A write may take only part of the bytes, so the loop goes on from `done`; a call
        // interrupted by a signal is simply repeated.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::Error(std::string("secure store: write failed: ") + std::strerror(errno));
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    // If either step fails the temporary file is removed and the earlier file stays as it was.
    if (!synced || ::rename(temporary.c_str(), path.c_str()) != 0) {
        Log::Error(std::string("secure store: cannot replace ") + path.filename().string() + ": " +
                   std::strerror(errno));
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

bool EnsureFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    // A folder that exists already is no error, and its mode is set again below as well.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        Log::Error("secure store: cannot make its folder: " + ec.message());
        return false;
    }
    ::chmod(folder.c_str(), 0700);
    return true;
}

// The sealing key; made on first use when `create`.
std::optional<std::string> Key(bool create) {
    const std::filesystem::path path = SecureStore::Folder() / SecureStore::KEY_FILE_NAME;
    if (auto key = ReadFile(path)) {
        // A key of another length cannot be used. With `create` a new one takes its place, and
        // values sealed under the old key no longer open until they are set again.
        if (key->size() == KEY_BYTES) return key;
        Log::Error("secure store: its key file is damaged; the stored credentials cannot be read");
        if (!create) return std::nullopt;
    }
    if (!create) return std::nullopt;
    if (!EnsureFolder(SecureStore::Folder())) return std::nullopt;
    const std::vector<std::uint8_t> random = Crypto::RandomBytes(KEY_BYTES);
    std::string key(random.begin(), random.end());
    // The key is handed out only once it is stored; a value sealed with an unsaved key could not
    // be opened in a later run.
    if (!WritePrivate(path, key)) return std::nullopt;
    return key;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> Seal(const std::string& key, const std::string& name, const std::string& plain) {
    // GCM must not see the same IV twice under one key, so each seal draws a new one. Sealing the
    // same value twice therefore gives different texts.
    const std::vector<std::uint8_t> iv = Crypto::RandomBytes(IV_BYTES);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    // GCM output is as long as its input; the extra bytes only keep the buffer from being empty
    // for an empty value.
    std::vector<unsigned char> out(plain.size() + TAG_BYTES);
    int length = 0;
    int total = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv.data()) != 1)
        return std::nullopt;
    // The entry's name is bound in: a value moved under another name does not open.
    if (EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(name.data()),
                          static_cast<int>(name.size())) != 1)
        return std::nullopt;
    if (EVP_EncryptUpdate(ctx.get(), out.data(), &length,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1)
        return std::nullopt;
    total = length;
    // This adds no bytes in GCM but completes the tag, which can be fetched only afterwards.
    if (EVP_EncryptFinal_ex(ctx.get(), out.data() + total, &length) != 1) return std::nullopt;
    total += length;
    std::array<unsigned char, TAG_BYTES> tag{};
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_BYTES, tag.data()) != 1) return std::nullopt;
    // The layout is IV, tag, ciphertext, and Open relies on that order. A value of 5 bytes gives
    // 12 + 16 + 5 = 33 bytes, or 44 characters in Base64.
    std::string sealed(iv.begin(), iv.end());
    sealed.append(reinterpret_cast<const char*>(tag.data()), TAG_BYTES);
    sealed.append(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(total));
    return Crypto::Base64Encode(sealed);
}

std::optional<std::string> Open(const std::string& key, const std::string& name, const std::string& text) {
    const auto sealed = Crypto::Base64Decode(text);
    // 28 bytes is the least possible, an empty value; anything shorter would make the subtraction
    // for bodySize wrap around.
    if (!sealed || sealed->size() < IV_BYTES + TAG_BYTES) return std::nullopt;
    const unsigned char* iv = sealed->data();
    const unsigned char* tag = iv + IV_BYTES;
    const unsigned char* body = tag + TAG_BYTES;
    const int bodySize = static_cast<int>(sealed->size() - IV_BYTES - TAG_BYTES);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    std::vector<unsigned char> out(static_cast<std::size_t>(bodySize) + 1);
    int length = 0;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) != 1) return std::nullopt;
    // The name goes in without output, as in Seal; it must be the same name or the tag will not
    // match.
    if (EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(name.data()),
                          static_cast<int>(name.size())) != 1)
        return std::nullopt;
    // The bytes written here are not yet verified and must not be used before the final step
    // succeeds.
    if (EVP_DecryptUpdate(ctx.get(), out.data(), &length, body, bodySize) != 1) return std::nullopt;
    const int total = length;
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_BYTES, const_cast<unsigned char*>(tag)) != 1)
        return std::nullopt;
    // The tag is compared here: a wrong key, another name or a changed byte makes it fail, and no
    // text is returned.
    if (EVP_DecryptFinal_ex(ctx.get(), out.data() + total, &length) != 1) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out.data()), static_cast<std::size_t>(total + length));
}

// The entries as stored (sealed); an unreadable file is logged and reads as empty.
nlohmann::json Entries() {
    const auto text = ReadFile(SecureStore::Folder() / SecureStore::FILE_NAME);
    // A missing file is normal before the first Set, so it is not logged.
    if (!text) return nlohmann::json::object();
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        Log::Error("secure store: its file does not read; the stored credentials are ignored");
        return nlohmann::json::object();
    }
    return json;
}

bool WriteEntries(const nlohmann::json& entries) {
    if (!EnsureFolder(SecureStore::Folder())) return false;
    return WritePrivate(SecureStore::Folder() / SecureStore::FILE_NAME, entries.dump());
}

} // namespace

std::filesystem::path SecureStore::Folder() {
    return DataFolder::Root() / FOLDER;
}

std::optional<std::string> SecureStore::Get(const std::string& key) {
    std::lock_guard lock(StoreLock());
    const nlohmann::json entries = Entries();
    const auto found = entries.find(key);
    // An entry that is not a string is treated as absent.
    if (found == entries.end() || !found->is_string()) return std::nullopt;
    // Reading must not make a key: a new one could not open anything already stored.
    const auto sealingKey = Key(false);
    if (!sealingKey) return std::nullopt;
    auto value = Open(*sealingKey, key, found->get<std::string>());
    if (!value) Log::Error("secure store: the credential \"" + key + "\" does not open; it is ignored");
    return value;
}

bool SecureStore::Set(const std::string& key, const std::string& value) {
    std::lock_guard lock(StoreLock());
    const auto sealingKey = Key(true);
    if (!sealingKey) return false;
    // Sealing comes before the file is touched, so a failure here leaves the stored entries
    // unchanged.
    const auto sealed = Seal(*sealingKey, key, value);
    if (!sealed) {
        Log::Error("secure store: the credential \"" + key + "\" could not be sealed");
        return false;
    }
    nlohmann::json entries = Entries();
    entries[key] = *sealed;
    return WriteEntries(entries);
}

bool SecureStore::Delete(const std::string& key) {
    std::lock_guard lock(StoreLock());
    nlohmann::json entries = Entries();
    // A credential that is not there counts as deleted, and the file is not rewritten.
    if (!entries.contains(key)) return true;
    entries.erase(key);
    return WriteEntries(entries);
}

bool SecureStore::DeleteAll() {
    std::lock_guard lock(StoreLock());
    std::error_code ec;
    // Removing a missing file sets no error, so this succeeds on an empty store. The key file
    // stays and serves the next Set.
    std::filesystem::remove(Folder() / FILE_NAME, ec);
    if (ec) {
        Log::Error("secure store: cannot delete its file: " + ec.message());
        return false;
    }
    return true;
}

} // namespace engine
