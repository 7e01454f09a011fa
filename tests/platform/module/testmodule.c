/* A tiny user module for the dynamic-loading tests. */
int vk_testmodule_add(int a, int b) { return a + b; }

const char* vk_testmodule_name(void) { return "vk_testmodule"; }
