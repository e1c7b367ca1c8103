// Runs an exported import script against a small recording stand-in of the compositing program's
// object model and prints what the script built as JSON. Usage: node jsx_stub.js script.jsx
'use strict';
const fs = require('fs');
const vm = require('vm');

const record = { comps: [], folders: [], imports: [], alerts: [] };

function File(path) { this.fsName = path; }
function ImportOptions(file) { this.file = file; }

const project = {
  items: {
    addComp(name, width, height, pixelAspect, duration, frameRate) {
      const comp = { name, width, height, pixelAspect, duration, frameRate, layers: [] };
      record.comps.push(comp);
      return {
        layers: {
          add(item) {
            const layer = { source: item.file, folder: item.parentFolder ? item.parentFolder.name : null,
                            startTime: 0, outPoint: 0 };
            comp.layers.push(layer);
            return layer;
          },
        },
      };
    },
    addFolder(name) {
      const folder = { name };
      record.folders.push(folder);
      return folder;
    },
  },
  importFile(options) {
    if (!(options instanceof ImportOptions) || !(options.file instanceof File))
      throw new Error('importFile needs ImportOptions of a File');
    record.imports.push(options.file.fsName);
    return { file: options.file.fsName, parentFolder: null };
  },
};

const sandbox = { app: { project }, File, ImportOptions, alert: (e) => record.alerts.push(String(e)) };
vm.createContext(sandbox);
try {
  vm.runInContext(fs.readFileSync(process.argv[2], 'utf8'), sandbox, { filename: process.argv[2] });
} catch (e) {
  process.stderr.write('script failed: ' + e + '\n');
  process.exit(1);
}
process.stdout.write(JSON.stringify(record));
