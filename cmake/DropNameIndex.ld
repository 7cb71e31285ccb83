/* Added to the default link of the programs (INSERT keeps the rest of the layout):
   GCC 12 writes a name index for split debug information (.debug_gnu_pubnames and
   .debug_gnu_pubtypes) whatever -gno-pubnames says, as large as a fifth of a program.
   Only a gdb index would be built from it; gdb reads the .dwo files without one. */
SECTIONS
{
  /DISCARD/ : { *(.debug_gnu_pubnames) *(.debug_gnu_pubtypes) }
}
INSERT AFTER .text;
