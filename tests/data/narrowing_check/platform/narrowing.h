// The helpers' own header casts for them all and is not checked.
constexpr unsigned char AsByte(char c) { return static_cast<unsigned char>(c); }
