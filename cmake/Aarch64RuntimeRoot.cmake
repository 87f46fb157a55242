# Where qemu-aarch64 finds the loader and C library of the programs it runs (its -L).
#
# The cross compiler's sysroot, /usr/aarch64-linux-gnu, carries a loader and libc of its own
# (libc6-arm64-cross). Once Debian multiarch has brought libc6:arm64 into
# /lib/aarch64-linux-gnu, -L /usr/aarch64-linux-gnu loads the sysroot's loader but the
# multiarch libc.so.6 (the loader's default path finds it first), two builds of glibc in one
# process, and a forked child spins for ever. So where multiarch's libc is there, the whole
# runtime is taken from / (multiarch's loader, libc and libstdc++); the sysroot otherwise.
#
# talovir_aarch64_runtime_root(<out-var> <machine-root>): <machine-root> is the root to look
# in, / on a real machine.
function(talovir_aarch64_runtime_root out machine_root)
  string(REGEX REPLACE "/$" "" root "${machine_root}")
  if(EXISTS "${root}/lib/aarch64-linux-gnu/libc.so.6"
     AND EXISTS "${root}/lib/ld-linux-aarch64.so.1")
    set(${out} / PARENT_SCOPE)
  else()
    set(${out} /usr/aarch64-linux-gnu PARENT_SCOPE)
  endif()
endfunction()
