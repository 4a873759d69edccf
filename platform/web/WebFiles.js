// The page's files: the few the program writes and reads back in its own memory (a saved plot on
// its way to a download), kept in a small store of this page instead of Emscripten's whole file
// system, which would triple the script the page loads first. Standard output goes to the console.
mergeInto(LibraryManager.library, {
  $RcfFiles: {
    // Plain objects: the library's values are written out as literals. Every path starts with
    // "/", so none meets a property of Object's prototype.
    files: {},  // path -> {data: Uint8Array, size, mode}
    folders: {'/': true, '/tmp': true},
    open: {},  // descriptor -> {path, file (null for a folder), position, flags}
    printed: [[], [], []],  // bytes of stdout and stderr not yet ended by a new line

    // An absolute path without "." or empty parts; the program's own folder is the root.
    name: function(pointer) {
      const parts = [];
      for (const part of UTF8ToString(pointer).split('/')) {
        if (part === '..') parts.pop();
        else if (part !== '' && part !== '.') parts.push(part);
      }
      return '/' + parts.join('/');
    },
    fileAt: function(path) {
      const own = Object.prototype.hasOwnProperty.call(RcfFiles.files, path);
      return own ? RcfFiles.files[path] : null;
    },
    isFolder: function(path) {
      return Object.prototype.hasOwnProperty.call(RcfFiles.folders, path);
    },
    folderOf: function(path) {
      return path.slice(0, Math.max(path.lastIndexOf('/'), 1));
    },
    // A wasi call's bytes: the vector at iov of count (pointer, length) pairs.
    pieces: function(iov, count) {
      const all = [];
      for (let i = 0; i < count; i++) {
        const at = iov + i * {{{ C_STRUCTS.iovec.__size__ }}};
        all.push([HEAPU32[(at + {{{ C_STRUCTS.iovec.iov_base }}}) >> 2],
                  HEAPU32[(at + {{{ C_STRUCTS.iovec.iov_len }}}) >> 2]]);
      }
      return all;
    },
    print: function(fd, bytes) {
      const line = RcfFiles.printed[fd];
      for (const byte of bytes) {
        if (byte === {{{ charCode('\n') }}}) {
          (fd === 1 ? out : err)(UTF8ArrayToString(line, 0));
          line.length = 0;
        } else {
          line.push(byte);
        }
      }
    },
    write: function(entry, bytes) {
      const file = entry.file;
      if (entry.flags & {{{ cDefine('O_APPEND') }}}) entry.position = file.size;
      const end = entry.position + bytes.length;
      if (end > file.data.length) {
        const grown = new Uint8Array(Math.max(end, file.data.length * 2, 256));
        grown.set(file.data.subarray(0, file.size));
        file.data = grown;
      }
      file.data.set(bytes, entry.position);
      entry.position = end;
      file.size = Math.max(file.size, end);
    },
    // A file's or, for null, a folder's struct stat at buf.
    stat: function(file, buf) {
      HEAPU8.fill(0, buf, buf + {{{ C_STRUCTS.stat.__size__ }}});
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_mode }}}) >> 2] =
          file ? {{{ cDefine('S_IFREG') }}} | file.mode : {{{ cDefine('S_IFDIR') }}} | 511;
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_nlink }}}) >> 2] = 1;
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_size }}}) >> 2] = file ? file.size : 4096;
      HEAP32[(buf + {{{ C_STRUCTS.stat.st_blksize }}}) >> 2] = 4096;
      return 0;
    },
  },

  __syscall_open__deps: ['$RcfFiles'],
  __syscall_open: function(pathPointer, flags, varargs) {
    const path = RcfFiles.name(pathPointer);
    const writes = (flags & 3) !== {{{ cDefine('O_RDONLY') }}};
    let file = null;
    if (RcfFiles.isFolder(path)) {
      if (writes) return -{{{ cDefine('EISDIR') }}};
    } else {
      file = RcfFiles.fileAt(path);
      if (flags & {{{ cDefine('O_DIRECTORY') }}}) {
        return -(file ? {{{ cDefine('ENOTDIR') }}} : {{{ cDefine('ENOENT') }}});
      }
      const create = (flags & {{{ cDefine('O_CREAT') }}}) !== 0;
      if (file && create && (flags & {{{ cDefine('O_EXCL') }}})) return -{{{ cDefine('EEXIST') }}};
      if (!file) {
        if (!create || !RcfFiles.isFolder(RcfFiles.folderOf(path))) {
          return -{{{ cDefine('ENOENT') }}};
        }
        const mode = varargs ? HEAP32[varargs >> 2] : 0;
        file = {data: new Uint8Array(0), size: 0, mode: mode & 4095};
        RcfFiles.files[path] = file;
      }
      if (writes && (flags & {{{ cDefine('O_TRUNC') }}})) file.size = 0;
    }
    let fd = 3;
    while (fd in RcfFiles.open) fd++;
    RcfFiles.open[fd] = {path, file, position: 0, flags};
    return fd;
  },

  fd_write__deps: ['$RcfFiles'],
  fd_write: function(fd, iov, iovcnt, pnum) {
    const entry = RcfFiles.open[fd];
    if (fd !== 1 && fd !== 2 && (!entry || !entry.file)) return {{{ cDefine('EBADF') }}};
    let written = 0;
    for (const piece of RcfFiles.pieces(iov, iovcnt)) {
      const at = piece[0], length = piece[1];
      const bytes = HEAPU8.subarray(at, at + length);
      if (entry) RcfFiles.write(entry, bytes);
      else RcfFiles.print(fd, bytes);
      written += length;
    }
    HEAPU32[pnum >> 2] = written;
    return 0;
  },

  fd_read__deps: ['$RcfFiles'],
  fd_read: function(fd, iov, iovcnt, pnum) {
    const entry = RcfFiles.open[fd];
    if (!entry) return {{{ cDefine('EBADF') }}};
    if (!entry.file) return {{{ cDefine('EISDIR') }}};
    let read = 0;
    for (const piece of RcfFiles.pieces(iov, iovcnt)) {
      const at = piece[0], length = piece[1];
      const n = Math.max(0, Math.min(length, entry.file.size - entry.position));
      HEAPU8.set(entry.file.data.subarray(entry.position, entry.position + n), at);
      entry.position += n;
      read += n;
      if (n < length) break;
    }
    HEAPU32[pnum >> 2] = read;
    return 0;
  },

  fd_seek__deps: ['$RcfFiles'],
  fd_seek: function(fd, {{{ defineI64Param('offset') }}}, whence, newOffset) {
    {{{ receiveI64ParamAsI32s('offset') }}}
    const entry = RcfFiles.open[fd];
    if (!entry || !entry.file) return {{{ cDefine('EBADF') }}};
    const base = whence === {{{ cDefine('SEEK_SET') }}} ? 0
               : whence === {{{ cDefine('SEEK_CUR') }}} ? entry.position
               : whence === {{{ cDefine('SEEK_END') }}} ? entry.file.size : -1;
    const position = base + offset_high * 4294967296 + (offset_low >>> 0);
    if (base < 0 || position < 0) return {{{ cDefine('EINVAL') }}};
    entry.position = position;
    HEAPU32[newOffset >> 2] = position >>> 0;
    HEAPU32[(newOffset + 4) >> 2] = Math.floor(position / 4294967296);
    return 0;
  },

  fd_close__deps: ['$RcfFiles'],
  fd_close: function(fd) {
    if (!(fd in RcfFiles.open)) return {{{ cDefine('EBADF') }}};
    delete RcfFiles.open[fd];
    return 0;
  },

  // Nothing lies under the store: what is written is as safe as it gets at once.
  fd_sync__deps: ['$RcfFiles'],
  fd_sync: function(fd) {
    return (fd in RcfFiles.open) ? 0 : {{{ cDefine('EBADF') }}};
  },

  fd_fdstat_get__deps: ['$RcfFiles'],
  fd_fdstat_get: function(fd, pbuf) {
    const entry = RcfFiles.open[fd];
    const type = fd === 1 || fd === 2 ? {{{ cDefine('__WASI_FILETYPE_CHARACTER_DEVICE') }}}
               : !entry ? 0
               : entry.file ? {{{ cDefine('__WASI_FILETYPE_REGULAR_FILE') }}}
                            : {{{ cDefine('__WASI_FILETYPE_DIRECTORY') }}};
    if (type === 0) return {{{ cDefine('EBADF') }}};
    HEAPU8.fill(0, pbuf, pbuf + {{{ C_STRUCTS.__wasi_fdstat_t.__size__ }}});
    HEAP8[pbuf + {{{ C_STRUCTS.__wasi_fdstat_t.fs_filetype }}}] = type;
    return 0;
  },

  __syscall_fcntl64__deps: ['$RcfFiles'],
  __syscall_fcntl64: function(fd, cmd, varargs) {
    const entry = RcfFiles.open[fd];
    if (!entry && fd > 2) return -{{{ cDefine('EBADF') }}};
    if (cmd === {{{ cDefine('F_GETFL') }}}) {
      return entry ? entry.flags : {{{ cDefine('O_WRONLY') }}};
    }
    if (cmd === {{{ cDefine('F_GETFD') }}} || cmd === {{{ cDefine('F_SETFD') }}} ||
        cmd === {{{ cDefine('F_SETFL') }}}) {
      return 0;
    }
    return -{{{ cDefine('EINVAL') }}};
  },

  // Standard output and error are the console, which counts as a terminal; files are none.
  __syscall_ioctl__deps: ['$RcfFiles'],
  __syscall_ioctl: function(fd, op, varargs) {
    if (fd <= 2) return 0;
    return -((fd in RcfFiles.open) ? {{{ cDefine('ENOTTY') }}} : {{{ cDefine('EBADF') }}});
  },

  __syscall_stat64__deps: ['$RcfFiles'],
  __syscall_stat64: function(pathPointer, buf) {
    const path = RcfFiles.name(pathPointer);
    const file = RcfFiles.fileAt(path);
    if (!file && !RcfFiles.isFolder(path)) return -{{{ cDefine('ENOENT') }}};
    return RcfFiles.stat(file, buf);
  },
  // The store has no links.
  __syscall_lstat64__deps: ['__syscall_stat64'],
  __syscall_lstat64: function(pathPointer, buf) {
    return ___syscall_stat64(pathPointer, buf);
  },
  // Every path counts from the root, whatever folder it is taken in.
  __syscall_fstatat64__deps: ['__syscall_stat64'],
  __syscall_fstatat64: function(dirfd, pathPointer, buf, flags) {
    return ___syscall_stat64(pathPointer, buf);
  },
  __syscall_fstat64__deps: ['$RcfFiles'],
  __syscall_fstat64: function(fd, buf) {
    const entry = RcfFiles.open[fd];
    if (!entry) return -{{{ cDefine('EBADF') }}};
    return RcfFiles.stat(entry.file, buf);
  },


  __syscall_chmod__deps: ['$RcfFiles'],
  __syscall_chmod: function(pathPointer, mode) {
    const path = RcfFiles.name(pathPointer);
    const file = RcfFiles.fileAt(path);
    if (file) file.mode = mode & 4095;
    return file || RcfFiles.isFolder(path) ? 0 : -{{{ cDefine('ENOENT') }}};
  },

  __syscall_fchmod__deps: ['$RcfFiles'],
  __syscall_fchmod: function(fd, mode) {
    const entry = RcfFiles.open[fd];
    if (!entry) return -{{{ cDefine('EBADF') }}};
    if (entry.file) entry.file.mode = mode & 4095;
    return 0;
  },

  __syscall_unlink__deps: ['$RcfFiles'],
  __syscall_unlink: function(pathPointer) {
    const path = RcfFiles.name(pathPointer);
    if (RcfFiles.isFolder(path)) return -{{{ cDefine('EISDIR') }}};
    if (!RcfFiles.fileAt(path)) return -{{{ cDefine('ENOENT') }}};
    delete RcfFiles.files[path];
    return 0;
  },

  // The store's folders are fixed.
  __syscall_rmdir__deps: ['$RcfFiles'],
  __syscall_rmdir: function(pathPointer) {
    const path = RcfFiles.name(pathPointer);
    if (RcfFiles.fileAt(path)) return -{{{ cDefine('ENOTDIR') }}};
    return -(RcfFiles.isFolder(path) ? {{{ cDefine('EACCES') }}} : {{{ cDefine('ENOENT') }}});
  },

  __syscall_rename__deps: ['$RcfFiles'],
  __syscall_rename: function(oldPointer, newPointer) {
    const from = RcfFiles.name(oldPointer), to = RcfFiles.name(newPointer);
    const file = RcfFiles.fileAt(from);
    if (!file) {
      return -(RcfFiles.isFolder(from) ? {{{ cDefine('EACCES') }}} : {{{ cDefine('ENOENT') }}});
    }
    if (RcfFiles.isFolder(to)) return -{{{ cDefine('EISDIR') }}};
    if (!RcfFiles.isFolder(RcfFiles.folderOf(to))) return -{{{ cDefine('ENOENT') }}};
    delete RcfFiles.files[from];
    RcfFiles.files[to] = file;
    return 0;
  },
});
