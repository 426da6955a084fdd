// Built into the host with the sanitizers only. A game's process sees a /proc of its host's
// numbers, under which the leak check cannot find its own threads: it would end on that
// check's failure instead of its own exit. Memory refused at the player's limit is a null
// pointer to the player, as without the sanitizers, not an end of the sanitizer's own.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:allocator_may_return_null=1";
}
