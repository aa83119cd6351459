# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack between installing into its staging folder and packing it. The folders there were
# made under the builder's umask; a package's folders are 755 whatever that umask was.
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}"
    DIRECTORY_PERMISSIONS
        OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
