// Drives velmo-mcp with the official MCP TypeScript SDK client over standard
// input and output, as an AI client would: lists the tools, reads the
// drawing summary, the layers and the entities, draws a line with LINE
// through the command tool and finds the new entity.
//   node client.mjs <velmo-mcp> live     velmo runs with MCP on
//   node client.mjs <velmo-mcp> down     velmo is gone; the relay serves its cache
import assert from 'node:assert/strict';
import { Client } from '@modelcontextprotocol/sdk/client/index.js';
import { StdioClientTransport } from '@modelcontextprotocol/sdk/client/stdio.js';

const [relay, mode] = process.argv.slice(2);
const transport = new StdioClientTransport({ command: relay, args: [], env: process.env, stderr: 'inherit' });
const client = new Client({ name: 'velmo-e2e', version: '1.0.0' });
await client.connect(transport);

const { tools } = await client.listTools();
const names = tools.map((t) => t.name);
for (const n of ['get_drawing_info', 'list_layers', 'list_entities', 'run_command_script', 'command_start'])
  assert.ok(names.includes(n), `tool ${n} is listed: ${names.join(', ')}`);

const structured = (result) => {
  assert.equal(result.isError, false, JSON.stringify(result.content));
  return result.structuredContent;
};

if (mode === 'live') {
  const summary = await client.readResource({ uri: 'velmo://drawing/summary' });
  const info = JSON.parse(summary.contents[0].text);
  assert.equal(info.ucs.name, 'WORLD');
  const before = info.entity_count;

  const layers = structured(await client.callTool({ name: 'list_layers', arguments: {} }));
  assert.ok(layers.layers.some((l) => l.name === '0'), 'layer 0 exists');

  const run = structured(await client.callTool({
    name: 'run_command_script', arguments: { lines: ['LINE', '10,20', '110,70', ''] },
  }));
  assert.equal(run.lines_run, 4);
  assert.equal(run.undoable, true);

  const after = structured(await client.callTool({ name: 'get_drawing_info', arguments: {} }));
  assert.equal(after.entity_count, before + 1);

  const found = structured(await client.callTool({
    name: 'list_entities', arguments: { type: 'line', window: { x1: 9, y1: 19, x2: 11, y2: 21 } },
  }));
  assert.equal(found.total_matched, 1);
  const line = found.entities[0];
  assert.equal(line.type, 'Line');
  assert.deepEqual([line.extents.min.x, line.extents.min.y, line.extents.max.x, line.extents.max.y], [10, 20, 110, 70]);

  // One interactive command over several calls.
  const started = structured(await client.callTool({ name: 'command_start', arguments: { command: 'LINE', inputs: ['0,0'] } }));
  assert.equal(started.waiting, true);
  const ended = structured(await client.callTool({ name: 'command_input', arguments: { inputs: ['5,5', ''] } }));
  assert.equal(ended.waiting, false);
  const image = await client.callTool({ name: 'get_view_image', arguments: { width: 200, height: 100 } });
  assert.equal(image.isError, false);
  assert.equal(image.content[0].type, 'image');
  assert.equal(image.content[0].mimeType, 'image/png');
} else {
  const result = await client.callTool({ name: 'get_drawing_info', arguments: {} });
  assert.equal(result.isError, true);
  assert.match(result.content[0].text, /^VELMO is not reachable \(is it running with File > Settings > AI \/ MCP enabled\?\): /);
}
await client.close();
console.log(`mcp client ${mode}: ${tools.length} tools, all checks passed`);
