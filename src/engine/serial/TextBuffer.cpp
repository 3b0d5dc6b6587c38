// Texts in storage that outlives them.
#include "engine/serial/TextBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

TextBuffer& TextBuffer::operator=(const TextBuffer& other) {
    if (this != &other) Assign(other.View());
    return *this;
}

TextBuffer::TextBuffer(TextBuffer&& other) noexcept
    : data_(std::move(other.data_))
    , size_(std::exchange(other.size_, 0))
    , capacity_(std::exchange(other.capacity_, 0)) {}

TextBuffer& TextBuffer::operator=(TextBuffer&& other) noexcept {
    if (this != &other) {
        data_ = std::move(other.data_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void TextBuffer::Assign(std::string_view text) {
    Clear();
    Append(text);
}

void TextBuffer::AppendGrowing(std::string_view text) {
    // The text may be a part of this buffer: the storage it lies in is kept until it is copied.
    const std::unique_ptr<char[]> previous = Grow(text.size());
    std::memcpy(data_.get() + size_, text.data(), text.size());
    size_ += text.size();
}

std::unique_ptr<char[]> TextBuffer::Grow(std::size_t count) {
    // Doubling keeps a text written character by character linear; the new room is not cleared, since
    // only the text's part of it is ever read.
    const std::size_t wanted = std::max({capacity_ * 2, size_ + count, std::size_t{256}});
    auto grown = std::make_unique_for_overwrite<char[]>(wanted);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    capacity_ = wanted;
    return std::exchange(data_, std::move(grown));
}

} // namespace engine
