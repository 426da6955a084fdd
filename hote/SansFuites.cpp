// Built into the host with the sanitizers only: its processes look for no leaks as they end.
// A game's process sees a /proc of its host's numbers, under which the leak check cannot find
// its own threads; it would end on that check's failure instead of its own exit.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0";
}
