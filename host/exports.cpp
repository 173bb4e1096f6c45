// The shared library's own object; the exports come from the engine archive.
// The library's load and unload entries do nothing.
