# shellcheck shell=bash
# copy_source_tree DEST: the project's files, from the current folder (the repository's top), to
# DEST, without .git and without what .gitignore names (build folders, packaging leftovers, fuzz
# findings). .gitignore is the one list; its patterns become tar's, and it goes with the copy so
# that a copy can be copied the same way.
copy_source_tree() {
    local patterns
    # /a/b* -> ./a/b*, a/b -> ./a/b, *.swp -> */*.swp (at any depth); a trailing / dropped.
    patterns=$(sed -n '/^[^#!]/{s|/$||; /^\//{s|^|.|;p;d}; /\//{s|^|./|;p;d}; s|^|*/|;p}' .gitignore)
    tar -c --anchored --exclude=./.git --exclude-from=<(echo "$patterns") . | tar -x -C "$1"
}
