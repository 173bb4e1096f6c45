// Raw narrowings the source check must find, one of each kind.
void Raw(int wide, const char* text, short* out, unsigned char* byte) {
  *out = static_cast<short>(wide);
  std::sscanf(text, "%hd", out);
  *byte = (unsigned char)wide;
  *out = std::int16_t(wide);
  *out = SaturateCast<std::int16_t>(wide);
}
