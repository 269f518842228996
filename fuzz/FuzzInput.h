#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace vh::fuzz
{

// Reads a fuzzer's bytes as a stream of small decisions. Past the end every read gives zeros (an empty
// string), so any byte string is a whole, valid program for a harness.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}

    bool Empty() const { return m_Offset >= m_Size; }
    std::size_t Remaining() const { return m_Size - m_Offset; }

    std::uint8_t Byte() { return Empty() ? 0 : m_Data[m_Offset++]; }
    // Little-endian. The reads are sequenced one by one: the operands of | are evaluated in no fixed order,
    // and the replay (g++) must read an input exactly as the fuzzer (clang) did.
    std::uint16_t U16()
    {
        const std::uint16_t low = Byte();
        const std::uint16_t high = Byte();
        return static_cast<std::uint16_t>(low | (high << 8));
    }
    std::uint32_t U32()
    {
        const std::uint32_t low = U16();
        const std::uint32_t high = U16();
        return low | (high << 16);
    }
    int Int() { return static_cast<int>(U32()); }
    float Float()
    {
        const std::uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // At most `maxSize` bytes, fewer near the end.
    std::string Bytes(std::size_t maxSize)
    {
        const std::size_t n = maxSize < Remaining() ? maxSize : Remaining();
        std::string out(reinterpret_cast<const char*>(m_Data + m_Offset), n);
        m_Offset += n;
        return out;
    }
    // A length byte, then that many bytes.
    std::string ShortString() { return Bytes(Byte()); }
    std::string Rest() { return Bytes(Remaining()); }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_Offset = 0;
};

} // namespace vh::fuzz
