// A text in storage that it does not give up when cleared: a large text written again and again (every
// save) is written into room already touched, with neither a copy nor fresh pages.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TextBuffer {
public:
    TextBuffer() = default;
    explicit TextBuffer(std::string_view text) { Append(text); }
    TextBuffer(const TextBuffer& other)
        : TextBuffer(other.View()) {}
    TextBuffer& operator=(const TextBuffer& other);
    TextBuffer(TextBuffer&& other) noexcept;
    TextBuffer& operator=(TextBuffer&& other) noexcept;
    ~TextBuffer() = default;

    std::string_view View() const { return {data_.get(), size_}; }
    std::string ToString() const { return std::string(View()); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The characters the storage holds, the text's included.
    std::size_t capacity() const { return capacity_; }

    // Empty, keeping the storage.
    void Clear() { size_ = 0; }
    // Replaces the text, keeping the storage when it is large enough.
    void Assign(std::string_view text);
    void Append(std::string_view text) {
        if (capacity_ - size_ < text.size()) {
            AppendGrowing(text);
            return;
        }
        // memmove: the text may be a part of this buffer.
        if (!text.empty()) std::memmove(data_.get() + size_, text.data(), text.size());
        size_ += text.size();
    }
    void Push(char c) {
        if (size_ == capacity_) Grow(1);
        data_[size_++] = c;
    }
    // Room for `count` more characters after the text.
    void Reserve(std::size_t count) {
        if (capacity_ - size_ < count) Grow(count);
    }
    // Only after Reserve: no room check.
    void PushUnchecked(char c) { data_[size_++] = c; }
    // Where the text ends, with room for `count` characters after it; Commit then takes in those written.
    char* End(std::size_t count) {
        Reserve(count);
        return data_.get() + size_;
    }
    void Commit(std::size_t count) { size_ += count; }
    // Lengthens the text by `count` characters and returns where they start, for the caller to fill.
    char* Extend(std::size_t count) {
        Reserve(count);
        char* out = data_.get() + size_;
        size_ += count;
        return out;
    }

private:
    void AppendGrowing(std::string_view text);
    // Room for `count` more; answers the storage it replaced.
    std::unique_ptr<char[]> Grow(std::size_t count);

    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace engine
